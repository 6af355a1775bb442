#include "platform/porting/TbDebug.h"

#include <cstdio>
#include <cstdlib>

namespace {
struct DebugLog {
  std::string last;
  int32_t count = 0;
  bool echo = false;
  DebugLog() {
    const char* flag = std::getenv("Q9_DEBUGSTR");
    echo = flag && flag[0] == '1';
  }
};

DebugLog& Log() {
  static DebugLog log;
  return log;
}
}  // namespace

void TbDebugStr(const unsigned char* message) {
  DebugLog& log = Log();
  log.last.assign(reinterpret_cast<const char*>(message + 1), message[0]);
  ++log.count;
  if (log.echo) std::fprintf(stderr, "%s\n", log.last.c_str());
}

std::string TbLastDebugStr() { return Log().last; }

int32_t TbDebugStrCount() { return Log().count; }
