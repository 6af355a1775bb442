/*
 * Turns the seconds left before the server quits into one sentence and hands it to the display
 * function installed in the current connection state, or to standard error when none is installed.
 * Both display forms take their wording from the same text function, so they always agree.
 */
#include "app/connection/ShutDownNotice.h"

#include <cstdio>

#include "app/connection/ConnectionState.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/system/VSystrayNotify.h"

namespace {

constexpr const char* kNoticeTitle = "Server";

void PrintNotice(int32_t secondsLeft) {
  std::fprintf(stderr, "%s: %s\n", kNoticeTitle, ShutDownNoticeText(secondsLeft).c_str());
}

}  // namespace

std::string ShutDownNoticeText(int32_t secondsLeft) {
  // Any negative value counts as cancelled, not just -1; 125 gives "2 min 5 s" and 0 gives "0 min
  // 0 s".
  if (secondsLeft < 0) return "the server will not quit after all";
  return "the server quits in " + std::to_string(secondsLeft / 60) + " min " + std::to_string(secondsLeft % 60) +
         " s: this client is then disconnected";
}

void InstallShutDownNotices(const ShutDownNotices& notices) { CurrentConnectionState().started.shutDownNotices = notices; }

void ShowShutDownOnDesktop(int32_t secondsLeft) {
  PrintNotice(secondsLeft);
  ShowProgramNotice(TbUtf8ToUtf16(kNoticeTitle), TbUtf8ToUtf16(ShutDownNoticeText(secondsLeft)), kTrayDefaultTimeout);
}

void ShowShutDownNotice(int32_t secondsLeft) {
  const ShutDownNotices& installed = CurrentConnectionState().started.shutDownNotices;
  (installed.show ? installed.show : PrintNotice)(secondsLeft);
}
