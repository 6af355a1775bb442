// CommandNames: methods of the tests name commands as %NAME% (the names of the shipped syntax
// list); Commands turns a line's names into command tokens of the method assembler (#number).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace command_names {

// The command numbers of the shipped syntax list by name.
inline const std::map<std::string, int>& CommandNumbers() {
  static const std::map<std::string, int> numbers = [] {
    std::map<std::string, int> m;
    const char* data = std::getenv("Q9_TEST_DATA");
    std::ifstream in(std::filesystem::path(data ? data : "tests/data") / ".." / ".." / "resources" / "extensions" /
                     "List syntax");
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      size_t colon = line.find(':');
      if (colon != std::string::npos && colon > 0) m[line.substr(0, colon)] = n;
    }
    return m;
  }();
  return numbers;
}

inline std::string Commands(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size();) {
    if (line[i] != '%') {
      out += line[i++];
      continue;
    }
    size_t end = line.find('%', i + 1);
    std::string name = line.substr(i + 1, end - i - 1);
    auto found = CommandNumbers().find(name);
    EXPECT_NE(found, CommandNumbers().end()) << "no command named " << name;
    out += "#" + std::to_string(found == CommandNumbers().end() ? 0 : found->second);
    i = end + 1;
  }
  return out;
}

}  // namespace command_names
