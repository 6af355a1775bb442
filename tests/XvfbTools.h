// XvfbTools: what the tests that run a program under Xvfb share around their scripts: whether a
// tool is on the path, a file the script wrote, read whole, a display of their own, and the running
// of a script that drives a program on the SDL2 screen.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ReservedNumbers.h"

// A display number no X server uses now and no other test program holds: xvfb-run's -a takes the
// first number without a lock file, and servers started at the same moment can take the same one
// (then one test's clipboard and windows are another's). Chosen above the numbers -a takes.
inline int FreeXDisplay() {
  static std::mt19937 pick{std::random_device{}()};
  std::uniform_int_distribution<int> among(300, 999);
  for (int attempt = 0; attempt < 200; ++attempt) {
    const int n = among(pick);
    const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (std::filesystem::exists(lock) || std::filesystem::exists(socket)) continue;
    if (ReserveNumber("/tmp/q9-test-displays", n)) return n;
  }
  return 999;
}

// The start of a command that runs what follows under an Xvfb of its own.
inline std::string XvfbRun() { return "xvfb-run -n " + std::to_string(FreeXDisplay()); }

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines a screen program wrote, one string each.
inline std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null").c_str()) == 0;
}

// The opening of the scripts that drive a program on the SDL2 screen: the program (argument 1)
// started as a co-process with Q9_DISPLAY=sdl, its error output in $out/stderr (argument 2 is the
// output folder), its pid in $pid, and `next`, which waits at most 20 s for the program's next line
// (a loaded machine takes seconds for a step), adds it to $out/lines and keeps it in $last.
inline const std::string kScreenScriptOpening = R"script(set -u
program=$1 out=$2
coproc PROGRAM { Q9_DISPLAY=sdl exec "$program" 2>"$out/stderr"; }
exec 3<&"${PROGRAM[0]}"
pid=$PROGRAM_PID
next() {
  local line
  IFS= read -r -t 20 line <&3 || { echo "(no line within 20 s)" >> "$out/lines"; exit 1; }
  echo "$line" >> "$out/lines"
  last=$line
}
)script";

// Writes the opening and the body as the folder's script and runs it under Xvfb on a 1024 x 768
// screen for at most 60 s, with the program and the folder as arguments; the exit status.
inline int RunScreenScript(const std::string& body, const std::filesystem::path& program,
                           const std::filesystem::path& out) {
  std::ofstream(out / "check.sh") << kScreenScriptOpening << body;
  const std::string command = "timeout 60 " + XvfbRun() + " -s '-screen 0 1024x768x24' bash '" + (out / "check.sh").string() +
                              "' '" + program.string() + "' '" + out.string() + "' 2>'" +
                              (out / "xvfb-stderr").string() + "'";
  return std::system(command.c_str());
}

// wait_for TEXT, for the scripts' bodies: reads the program's lines until one begins with TEXT, within a
// bound.
inline const std::string kWaitForLine = R"script(wait_for() {
  local n
  for n in $(seq 60); do
    next
    case "$last" in "$1"*) return 0;; esac
  done
  echo "(no line beginning with \"$1\")" >> "$out/lines"
  exit 1
}
)script";

