#include "server/shell/ServerLog.h"

#include <errno.h>

#include <cstdio>

void LogServerLine(const std::string& text) {
  std::fprintf(stdout, "%s: %s\n", program_invocation_short_name, text.c_str());
  std::fflush(stdout);
}
