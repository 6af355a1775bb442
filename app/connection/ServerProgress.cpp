/*
 * Follows a long server request by reading progress messages and answering each until the closing
 * one arrives. Display fills the gaps in the installed callbacks, so WaitForServerProcess calls
 * them unchecked, and StopWanted decides each answer.
 */
#include "app/connection/ServerProgress.h"

#include "app/connection/ConnectionState.h"
#include "app/connection/RequestCounters.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/NetComponentCall.h"
#include "app/network/WireOrder.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/ProcessTable.h"

namespace {

void NoOpen(int16_t, int32_t) {}
void NoShow(int32_t) {}
bool NoStop() { return false; }
void NoClose() {}

// The display the program's start installed, its null slots the headless form's.
ServerProgressDisplay Display() {
  const ServerProgressDisplay& d = CurrentConnectionState().started.progressDisplay;
  return ServerProgressDisplay{d.open ? d.open : NoOpen, d.show ? d.show : NoShow, d.stopAsked ? d.stopAsked : NoStop,
                               d.close ? d.close : NoClose};
}

// Asked anew for each message. A process marked to end stops the work without the display being
// asked.
bool StopWanted() {
  const ProcessEntry* e = InsideProcess() ? ProcessTableEntry(CurrentProcessNumber()) : nullptr;
  return (e && e->endMark) || Display().stopAsked();
}

}  // namespace

void InstallServerProgressDisplay(const ServerProgressDisplay& d) {
  CurrentConnectionState().started.progressDisplay = d;
}

int16_t WaitForServerProcess(ServerConnection& c, int16_t message, int16_t status, const uint8_t* total,
                             int32_t totalBytes) {
  // An error, or a reply without a total, means no progress messages are awaited, and the display
  // is not opened.
  if (status != 0 || totalBytes == 0) return status;
  if (totalBytes != 4) return kBadRequestData;
  Display().open(message, ReadWire<int32_t>(total, c.reversed));
  int16_t error = 0;
  for (;;) {
    uint8_t m[kProgressMessageBytes];
    if (NetReceiveBytes(c.component, c.connection, m, kProgressMessageBytes) != 0) {
      error = kConnectionFailed;
      break;
    }
    c.bytesReceived += kProgressMessageBytes;
    CountReceivedBytes(kProgressMessageBytes);
    const int16_t head = ReadWire<int16_t>(m, c.reversed);
    const int32_t value = ReadWire<int32_t>(m + 2, c.reversed);
    // The closing value is a signal and not a position, so it is not shown.
    if (value != kProgressClosingValue) Display().show(value);
    // -1 and 0 read the same in both orders.
    const int16_t answer = StopWanted() ? kProgressStop : kProgressGoOn;
    // The closing message is answered like the others, which is why the test for it comes after
    // the send.
    if (NetSendBytes(c.component, c.connection, &answer, kProgressAnswerBytes) != 0) {
      error = kConnectionFailed;
      break;
    }
    c.bytesSent += kProgressAnswerBytes;
    CountSentBytes(kProgressAnswerBytes);
    if (value == kProgressClosingValue) {
      error = head;
      break;
    }
  }
  // Both failures and the normal end leave the loop by break, so an opened display is closed in
  // each case.
  Display().close();
  return error;
}
