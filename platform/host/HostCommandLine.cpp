/*
 * Rebuilds a single command line from the zero-terminated arguments in /proc/self/cmdline on the
 * first call, and answers later calls from the host state.
 */
#include "platform/host/HostCommandLine.h"

#include <fstream>
#include <iterator>
#include <string>

#include "platform/host/HostState.h"

namespace {

std::string ReadCommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string line;
  size_t start = 0;
  while (start < raw.size()) {
    size_t end = raw.find('\0', start);
    // A last argument without its terminator runs to the end of the data.
    if (end == std::string::npos) end = raw.size();
    std::string argument = raw.substr(start, end - start);
    if (!line.empty()) line += ' ';
    // The arguments a and b c give a "b c".
    line += argument.find(' ') == std::string::npos ? argument : "\"" + argument + "\"";
    start = end + 1;
  }
  return line;
}

}  // namespace

const char* GetCommandLineA() {
  HostStartedState& started = CurrentHostState().started;
  if (!started.commandLineRead) {
    started.commandLineRead = true;
    started.commandLine = ReadCommandLine();
  }
  // The pointer refers to the stored string, so callers must not free it.
  return started.commandLine.c_str();
}
