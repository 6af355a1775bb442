// ServerQuit: both windows are dialogs of the server's resources ('DLOG' 4410 the question, 4411
// the shut-down window). The question runs its own modal loop in the server window process; the
// shut-down window is modeless, its events reach it through that process's loop.
#include "server/shell/ServerQuit.h"
#include "server/shell/ServerShellState.h"

#include <string>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "app/network/NetComponentCall.h"
#include "app/network/WireOrder.h"
#include "platform/porting/TbDialogs.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/shell/ShellTexts.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/UpdateRecords.h"

namespace {

constexpr int16_t kQuitDialogID = 4410;
enum : int16_t { kQuitAfterDelayItem = 1, kQuitCancelItem = 2, kQuitWaitItem = 3, kQuitMinutesItem = 5 };
constexpr int16_t kShutDownDialogID = 4411;
enum : int16_t { kShutDownCancelItem = 1, kShutDownTimeItem = 2, kShutDownCountsItem = 3 };
constexpr int16_t kQuitTexts = 4410;
enum : int16_t { kTimeLeftText = 1, kMinutesText = 2, kSecondsText = 3, kWaitingText = 4, kUsersText = 5,
                 kProcessesText = 6, kDefaultMinutesText = 7 };
constexpr int16_t kClientComponent = 1;

// Returns a reference into the shared shell state, so opening and closing assign through it. Null
// means no shut-down window, and the other functions test for that first.
TbDialogPtr& ShutDown() { return TheServerShellState().shutDownDialog; }

std::string Text(int16_t index) { return ListText(kQuitTexts, index); }

// The digits the field starts with; none gives 0; more than four digits give 9999.
int16_t MinutesOf(const unsigned char* text) {
  // The text is a Pascal string, with its length in byte 0. The loop stops once the value reaches
  // 10000, so a long run of digits cannot overflow: "123456" stops at 12345 and gives 9999, "15
  // min" gives 15, and "00015" still gives 15.
  int32_t value = 0;
  for (int i = 1; i <= text[0] && text[i] >= '0' && text[i] <= '9' && value < 10000; ++i) value = value * 10 + (text[i] - '0');
  return int16_t(value > 9999 ? 9999 : value);
}

bool QuestionFilter(TbDialogPtr, TbEventRecord* event, int16_t* itemHit) {
  // Returning true ends the modal call with the hit set here, so a quit asked for while the
  // question is open closes it as a cancel.
  if (!QuitAskedDuringDialog(*event)) return false;
  *itemHit = kQuitCancelItem;
  return true;
}

}  // namespace

QuitAnswer AskHowToQuit(int16_t* minutes) {
  *minutes = 0;
  TbDialogPtr dialog = TbGetNewDialog(kQuitDialogID, nullptr, kTbInFrontOfAll);
  // Without the dialog resource the answer is a cancel with 0 minutes, so the server keeps
  // running.
  if (!dialog) return QuitAnswer::kCancelled;
  SetItemString(dialog, kQuitMinutesItem, Text(kDefaultMinutesText));
  QuitAnswer answer = QuitAnswer::kCancelled;
  for (;;) {
    int16_t hit = 0;
    TbModalDialog(QuestionFilter, &hit);
    // The window is checked before the hit, since it may be gone when the modal call returns; the
    // answer then stays cancelled. A hit on any other item, such as the minutes field, just goes
    // round the loop again.
    if (!TbIsWindow(dialog) || hit == kQuitCancelItem) break;
    if (hit == kQuitAfterDelayItem) {
      unsigned char typed[256];
      TbGetDialogItemText(dialog, kQuitMinutesItem, typed);
      *minutes = MinutesOf(typed);
      answer = QuitAnswer::kAfterDelay;
      break;
    }
    if (hit == kQuitWaitItem) {
      answer = QuitAnswer::kWaitForClients;
      break;
    }
  }
  // Disposes of the dialog only if it still exists, because the loop also ends when the window has
  // vanished.
  if (TbIsWindow(dialog)) TbDisposeDialog(dialog);
  return answer;
}

void OpenShutDownWindow(bool timed) {
  if (ShutDown()) return;
  ShutDown() = TbGetNewDialog(kShutDownDialogID, nullptr, kTbInFrontOfAll);
  // The waiting text is set once here, because UpdateShutDownWindow writes the time item only for
  // a timed quit.
  if (ShutDown() && !timed) SetItemString(ShutDown(), kShutDownTimeItem, Text(kWaitingText));
}

void CloseShutDownWindow() {
  // The pointer is cleared even when the window is already gone; a stale one would make
  // OpenShutDownWindow return without opening a new window.
  if (ShutDown() && TbIsWindow(ShutDown())) TbDisposeDialog(ShutDown());
  ShutDown() = nullptr;
}

bool ShutDownWindowOpen() { return ShutDown() != nullptr; }

void UpdateShutDownWindow(bool timed, uint32_t secondsLeft, int32_t users, int32_t processes) {
  if (!ShutDown()) return;
  // The time is split into minutes and seconds without padding: 125 seconds left shows 2 and 5.
  if (timed)
    SetItemString(ShutDown(), kShutDownTimeItem, Text(kTimeLeftText) + " " + std::to_string(secondsLeft / 60) + " " +
                                                  Text(kMinutesText) + " " + std::to_string(secondsLeft % 60) + " " +
                                                  Text(kSecondsText));
  SetItemString(ShutDown(), kShutDownCountsItem, Text(kUsersText) + " " + std::to_string(users) + ", " +
                                                  Text(kProcessesText) + " " + std::to_string(processes));
}

bool ShutdownDialogEvent(const TbEventRecord& event, bool* cancel) {
  *cancel = false;
  if (!ShutDown()) return false;
  // Drawn through the process's own update, which takes the window's update record away: the
  // dialog's bare update left it, and the process was sent the same update for ever.
  if (event.what == kTbUpdateEvt && TbWindowFromMessage(event.message) == ShutDown()) {
    BeginWindowUpdate(ShutDown());
    TbDrawDialog(ShutDown());
    EndWindowUpdate(ShutDown());
    return true;
  }
  // An event that belongs to no dialog is handed back as not handled, so the caller can deal with
  // it.
  if (!TbIsDialogEvent(&event)) return false;
  TbDialogPtr dialog = nullptr;
  int16_t hit = 0;
  // When no item was hit, the event still counts as handled if it went to this window, with
  // *cancel left false. One for another dialog returns false.
  if (!TbDialogSelect(&event, &dialog, &hit) || dialog != ShutDown()) return dialog == ShutDown();
  *cancel = hit == kShutDownCancelItem;
  return true;
}

void NotifyClientsOfQuit(int32_t secondsLeft) {
  // The notice carries just four bytes, one signed count of seconds, so the -1 of a cancelled quit
  // travels in the same field as a real delay.
  std::vector<uint8_t> data(4);
  WriteWire<int32_t>(data.data(), secondsLeft, false);
  QueueNoticeForClients(kReplyShutDownNotice, data, 0);
}

void RefuseNewConnections(bool refuse) {
  NetParamBlock block;
  block.operation = kNetStopAccepting;
  // One operation serves both directions: 1 stops accepting connections, 0 accepts them again.
  block.optionValue = refuse ? 1 : 0;
  NetComponentCall(&block, kClientComponent);
}
