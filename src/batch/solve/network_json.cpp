#include "batch/solve/network_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

#include "batch/solve/solve_json.h"

namespace vorta {
namespace {

// The shortest text that reads back as `value` (std::to_chars), "null" where not finite, into
// at least 32 bytes at `p`; returns its end. A whole number below 1e15 that does not end in a
// zero is its digits, as to_chars gives it, without the general search.
char* NumberText(char* p, double value) {
  if (!std::isfinite(value)) {
    constexpr std::string_view kNull = "null";  // bytes of the document: no terminator
    return std::copy(kNull.begin(), kNull.end(), p);
  }
  if (std::fabs(value) < 1e15 && value == std::trunc(value) &&
      (value != 0.0 || !std::signbit(value))) {
    const auto whole = static_cast<long long>(value);
    if (whole % 10 != 0 || whole == 0) return std::to_chars(p, p + 32, whole).ptr;
  }
  return std::to_chars(p, p + 32, value).ptr;
}

void Number(std::string& out, double value) {
  char buf[32];
  out.append(buf, NumberText(buf, value));
}

// A UTF-8 text as a JSON string (NameText has made it well-formed, with no control characters;
// messages may hold line ends).
void Text(std::string& out, const std::string& utf8) { out += JsonUtf8Text(utf8); }

void Key(std::string& out, const char* key) {
  out += '"';
  out += key;
  out += "\": ";
}

void Header(std::string& out) { out += "{\n  \"schema\": 3,\n  \"source\": \"epanet\",\n"; }

// The document is written through a buffer of 64 KB, handed on to the stream (or the text) each
// time it fills, so that a network of thousands of elements needs neither a text of the whole
// document nor a text per name: the elements' part, which is nearly all of it, writes its names
// and numbers straight into the buffer.
class JsonBuffer {
 public:
  JsonBuffer(std::ostream* out, std::string* text) : out_(out), text_(text) {}
  ~JsonBuffer() { Flush(); }
  JsonBuffer(const JsonBuffer&) = delete;
  JsonBuffer& operator=(const JsonBuffer&) = delete;

  void Put(const char* bytes, std::size_t n) {
    if (n > kSize - size_) {
      Flush();
      if (n > kSize) return Hand(bytes, n);
    }
    std::memcpy(buf_ + size_, bytes, n);
    size_ += n;
  }
  void Put(std::string_view s) { Put(s.data(), s.size()); }
  template <std::size_t N>
  void Literal(const char (&s)[N]) {
    Put(s, N - 1);
  }

  // A name as NameText gives it, as a JSON string: names of plain printable ASCII as they are,
  // straight into the buffer (a name longer than the buffer, which no network's can be, goes
  // through Put).
  void Name(const std::string& name) {
    const bool plain =
        name.size() <= kSize - 2 && std::none_of(name.begin(), name.end(), [](char c) {
          const auto u = static_cast<unsigned char>(c);
          return u < 0x20 || u >= 0x7F || c == '"' || c == '\\';
        });
    if (!plain) {
      std::string text;
      Text(text, NameText(name));
      return Put(text);
    }
    char* p = Room(name.size() + 2);
    *p = '"';
    p = std::copy(name.begin(), name.end(), p + 1);
    *p = '"';
    size_ += name.size() + 2;
  }

  void Number(double value) {
    char* p = Room(32);
    size_ += static_cast<std::size_t>(NumberText(p, value) - p);
  }

  void Flush() {
    if (size_ > 0) Hand(buf_, size_);
    size_ = 0;
  }

 private:
  static constexpr std::size_t kSize = 65536;

  // Room for n bytes at the end of the buffer (n at most kSize).
  char* Room(std::size_t n) {
    if (n > kSize - size_) Flush();
    return buf_ + size_;
  }
  void Hand(const char* bytes, std::size_t n) {
    if (out_) out_->write(bytes, static_cast<std::streamsize>(n));
    if (text_) text_->append(bytes, n);
  }

  std::ostream* out_;
  std::string* text_;
  std::size_t size_ = 0;
  char buf_[kSize];
};

void WriteDocument(JsonBuffer& b, const Network& net, const hydraulics::SolveSummary& summary,
                   const NetworkFigures& f, const std::vector<hydraulics::LinkState>& status,
                   const std::vector<std::string>& warnings) {
  std::string out;
  Header(out);
  const OutputUnits& u = f.units;
  out += "  \"units\": {";
  const std::pair<const char*, Unit> units[] = {{"elevation", u.length},  {"head", u.length},
                                                {"pressure", u.pressure}, {"demand", u.flow},
                                                {"flow", u.flow},         {"velocity", u.velocity},
                                                {"head_loss", u.length}};
  for (std::size_t i = 0; i < std::size(units); ++i) {
    if (i > 0) out += ", ";
    Key(out, units[i].first);
    Text(out, std::string(InfoOf(units[i].second).symbol));
  }
  out += "},\n  ";
  Key(out, "converged");
  out += summary.termination == hydraulics::Termination::Converged ? "true" : "false";
  out += ",\n  ";
  Key(out, "iterations");
  out += std::to_string(summary.iterations);
  out += ",\n  ";
  Key(out, "relative_error");
  Number(out, summary.relativeError);
  out += ",\n  ";
  Key(out, "warnings");
  out += '[';
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    out += i > 0 ? ",\n    " : "\n    ";
    Text(out, warnings[i]);
  }
  out += warnings.empty() ? "],\n  " : "\n  ],\n  ";
  Key(out, "nodes");
  out += '[';
  b.Put(out);

  for (std::size_t i = 0; i < net.nodes.size(); ++i) {
    const NetworkNode& n = net.nodes[i];
    if (i > 0)
      b.Literal(",\n    {\"name\": ");
    else
      b.Literal("\n    {\"name\": ");
    b.Name(n.name);
    b.Literal(", \"kind\": \"");
    b.Put(std::string_view(NodeKindName(n.kind)));
    b.Literal("\", \"elevation\": ");
    b.Number(f.elevation[i]);
    b.Literal(", \"head\": ");
    b.Number(f.head[i]);
    b.Literal(", \"pressure\": ");
    b.Number(f.pressure[i]);
    b.Literal(", \"demand\": ");
    b.Number(f.demand[i]);
    b.Literal("}");
  }
  if (net.nodes.empty())
    b.Literal("],\n  \"items\": [");
  else
    b.Literal("\n  ],\n  \"items\": [");
  for (std::size_t i = 0; i < net.links.size(); ++i) {
    const Link& l = net.links[i];
    if (i > 0)
      b.Literal(",\n    {\"name\": ");
    else
      b.Literal("\n    {\"name\": ");
    b.Name(l.name);
    b.Literal(", \"kind\": \"");
    b.Put(std::string_view(LinkKindName(l)));
    b.Literal("\", \"up\": ");
    b.Name(net.nodes[static_cast<std::size_t>(l.from)].name);
    b.Literal(", \"dn\": ");
    b.Name(net.nodes[static_cast<std::size_t>(l.to)].name);
    b.Literal(", \"flow\": ");
    b.Number(f.flow[i]);
    b.Literal(", \"velocity\": ");
    b.Number(f.velocity[i]);
    b.Literal(", \"head_loss\": ");
    b.Number(f.headLoss[i]);
    b.Literal(", \"status\": \"");
    b.Put(std::string_view(i < status.size() ? LinkStateName(status[i]) : "open"));
    b.Literal("\"}");
  }
  if (net.links.empty())
    b.Literal("]\n}\n");
  else
    b.Literal("\n  ]\n}\n");
}

}  // namespace

std::string NetworkJson(const Network& net, const hydraulics::SolveSummary& summary,
                        const NetworkFigures& f, const std::vector<hydraulics::LinkState>& status,
                        const std::vector<std::string>& warnings) {
  std::string out;
  out.reserve(200 + net.nodes.size() * 130 + net.links.size() * 170);
  {
    auto b = std::make_unique<JsonBuffer>(nullptr, &out);
    WriteDocument(*b, net, summary, f, status, warnings);
  }
  return out;
}

void WriteNetworkJson(std::ostream& out, const Network& net,
                      const hydraulics::SolveSummary& summary, const NetworkFigures& f,
                      const std::vector<hydraulics::LinkState>& status,
                      const std::vector<std::string>& warnings) {
  auto b = std::make_unique<JsonBuffer>(&out, nullptr);
  WriteDocument(*b, net, summary, f, status, warnings);
}

std::string NetworkJsonError(const std::string& text, int code, const std::string& node,
                             const std::vector<Status>& faults) {
  std::string out;
  Header(out);
  out += "  ";
  Key(out, "error");
  Text(out, text);
  if (code != 0) {
    out += ",\n  ";
    Key(out, "code");
    out += std::to_string(code);
  }
  if (!node.empty()) {
    out += ",\n  ";
    Key(out, "node");
    Text(out, NameText(node));
  }
  if (!faults.empty()) {
    out += ",\n  ";
    Key(out, "errors");
    out += '[';
    for (std::size_t i = 0; i < faults.size(); ++i) {
      const Status& e = faults[i];
      out += i > 0 ? ",\n    {" : "\n    {";
      Key(out, "line");
      out += std::to_string(e.line);
      out += ", ";
      Key(out, "section");
      Text(out, e.part);
      out += ", ";
      Key(out, "id");
      Text(out, NameText(e.element));
      out += ", ";
      Key(out, "code");
      out += std::to_string(e.number);
      out += ", ";
      Key(out, "text");
      Text(out, NameText(e.text));
      out += '}';
    }
    out += "\n  ]";
  }
  out += "\n}\n";
  return out;
}

}  // namespace vorta
