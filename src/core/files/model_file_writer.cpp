// Writing the model file: the text itself, and the save that replaces a file only when the new
// one is complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/files/file_names.h"
#include "core/files/model_file.h"
#include "core/model/number_text.h"
#include "core/error_numbers.h"

namespace vorta {
namespace {

// A number item: number text without the sign blank.
std::string NumberItem(double v) { return PlainNumberText(v); }

std::string TextItem(std::string_view s) {
  std::string t = "\"";
  t += s;
  t += '"';
  return t;
}

void Fail(ModelFileError& err, int number) {
  err.number = number;
  err.line = 0;
  err.reason = FileErrorText(number);
}

// Writes all of `text` to `fd`; false with errno set on failure.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The permission bits a newly created file would get.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// Writes straight into something that is not a regular file (a device such as a printer port).
bool WriteDirect(const std::string& path, std::string_view text, ModelFileError& err) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    Fail(err, CreateErrorNumber(errno));
    return false;
  }
  if (!WriteAll(fd, text)) {
    const int e = errno;
    ::close(fd);
    Fail(err, CreateErrorNumber(e));
    return false;
  }
  if (::close(fd) != 0) {
    Fail(err, CreateErrorNumber(errno));
    return false;
  }
  return true;
}

}  // namespace

std::string ModelFileText(const NetworkModel& m) {
  const std::string eol = "\r\n";
  std::string out;
  out += NumberItem(m.EquipmentCount) + "," + NumberItem(m.NodeCount) + "," +
         NumberItem(m.InOutCount) + "," + NumberItem(m.PipeCount) + "," +
         NumberItem(m.PumpCount) + "," + NumberItem(m.ValveCount) + "," +
         NumberItem(m.LiquidEntered) + "," + NumberItem(m.LiquidDensity) + "," +
         NumberItem(m.LiquidViscosity) + "," + TextItem(m.LiquidName) + eol;
  for (int i = 1; i <= m.EquipmentCount && i <= MaxEquipment; ++i) {
    const Equipment& e = m.EquipmentTable[i];
    out += TextItem(e.EName) + "," + TextItem(e.UpNode) + "," + TextItem(e.DnNode) + "," +
           NumberItem(e.D1) + "," + NumberItem(e.D2) + "," + NumberItem(e.D3) + "," +
           NumberItem(e.D4) + "," + NumberItem(e.D5) + "," + NumberItem(e.EType) + eol;
  }
  for (int i = 1; i <= m.NodeCount && i <= MaxNodes; ++i) {
    const Node& n = m.NodeTable[i];
    out += TextItem(n.NodeName) + "," + NumberItem(n.NodeElev) + "," + NumberItem(n.NetFlow) + eol;
  }
  return out;
}

bool WriteModelFile(const std::string& typed, const NetworkModel& model, ModelFileError& err) {
  err = {};
  std::string path;
  if (!TypedNamePath(typed, path) || path.back() == '/') {
    Fail(err, ErrBadFileName);
    return false;
  }
  path = MatchFileIgnoringCase(path);
  const std::string text = ModelFileText(model);

  // An existing name is followed through symbolic links, so that the link keeps pointing at the
  // saved file; a device is written in place.
  mode_t mode = NewFileMode();
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      Fail(err, ErrBadFileName);
      return false;
    }
    if (!S_ISREG(st.st_mode)) return WriteDirect(path, text, err);
    mode = st.st_mode & 07777;
    // The new text goes in through a temporary file and a rename, which ask only the directory;
    // a file that may not be written keeps its text, as writing it in place would.
    if (::access(path.c_str(), W_OK) != 0) {
      Fail(err, CreateErrorNumber(errno));
      return false;
    }
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
  }

  const auto slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = dir + "." + base + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    Fail(err, CreateErrorNumber(errno));
    return false;
  }
  bool ok = WriteAll(fd, text) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  int e = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    Fail(err, CreateErrorNumber(e));
    return false;
  }
  return true;
}

}  // namespace vorta
