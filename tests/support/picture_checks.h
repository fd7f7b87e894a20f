// Helpers of the picture tests: files and programs, the well-formedness check by xmllint, and
// reading back what a drawing shows (its legend, its nodes) from the SVG text.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace vorta::testing {

inline std::string ModelFile(const std::string& name) {
  return std::string(VORTA_SOURCE_DIR) + "/tests/e2e/models/" + name;
}
inline std::string ExampleFile(const std::string& name) {
  return std::string(VORTA_SOURCE_DIR) + "/examples/" + name;
}

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteWhole(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh directory for one test, removed with it.
struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    std::string t = (std::filesystem::temp_directory_path() / "vorta-pic-XXXXXX").string();
    path = ::mkdtemp(t.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// Output and exit status of a shell command.
struct CommandRun {
  int status = -1;
  std::string out;
};
inline CommandRun RunCommand(const std::string& command) {
  CommandRun r;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline bool HaveProgram(const std::string& name) {
  return RunCommand("command -v " + name + " >/dev/null 2>&1").status == 0;
}

// xmllint's complaints about the file (empty when it is well-formed).
inline std::string XmlProblems(const std::string& path, const std::string& flags = "") {
  const CommandRun r = RunCommand("xmllint --noout " + flags + " '" + path + "' 2>&1");
  return r.status == 0 ? std::string() : r.out + "(status " + std::to_string(r.status) + ")";
}

struct Swatch {
  double psig = 0;
  int r = 0, g = 0, b = 0;
};

inline int Hex2(const std::string& s, std::size_t at) {
  return std::stoi(s.substr(at, 2), nullptr, 16);
}

// The legend's colour stops, in order.
inline std::vector<Swatch> LegendSwatches(const std::string& svg) {
  std::vector<Swatch> out;
  const std::regex re(
      "<rect class=\"swatch\"[^>]*fill=\"#([0-9a-f]{6})\" data-pressure=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator();
       ++it) {
    const std::string hex = (*it)[1];
    out.push_back({std::stod((*it)[2]), Hex2(hex, 0), Hex2(hex, 2), Hex2(hex, 4)});
  }
  return out;
}

struct DrawnNode {
  double cx = 0, cy = 0;
  std::string fill;  // rrggbb
};

// The nodes by their name (as written in the SVG, escaped).
inline std::map<std::string, DrawnNode> DrawnNodes(const std::string& svg) {
  std::map<std::string, DrawnNode> out;
  const std::regex re(
      "<g class=\"node\" data-name=\"([^\"]*)\"[^>]*><title>[^<]*</title><circle cx=\"([-0-9.]+)\" "
      "cy=\"([-0-9.]+)\" r=\"[0-9.]+\" fill=\"#([0-9a-f]{6})\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator();
       ++it)
    out[(*it)[1]] = {std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4]};
  return out;
}

// The item names (as written in the SVG, escaped), in drawing order.
inline std::vector<std::string> DrawnItems(const std::string& svg) {
  std::vector<std::string> out;
  const std::regex re("<g class=\"item\" data-name=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), re); it != std::sregex_iterator();
       ++it)
    out.push_back((*it)[1]);
  return out;
}

}  // namespace vorta::testing
