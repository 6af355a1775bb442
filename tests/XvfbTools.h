// XvfbTools: what the tests that run a program under Xvfb share around their scripts: whether a
// tool is on the path, and a file the script wrote, read whole.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null").c_str()) == 0;
}
