/*
 * Shows the notices around a reconnection and resets the client's table state once the connection
 * is back. A notice goes to the installed function or, without one, to the standard error. The
 * installed notice is kept in the current connection state.
 */
#include "app/connection/ClientReconnection.h"

#include <cstdio>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ConnectionState.h"
#include "app/network/NetworkOptions.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/system/VSystrayNotify.h"

namespace {

constexpr const char* kNoticeTitle = "Reconnection";
// Four hours: 4 x 60 x 60 x 1000 milliseconds.
constexpr int32_t kDesktopNoticeMilliseconds = 14400000;

const char* NoticeText(ReconnectionEvent event) {
  switch (event) {
    case ReconnectionEvent::kTrying: return "the connection to the server was lost; connecting again";
    case ReconnectionEvent::kReconnected: return "connected to the server again";
    case ReconnectionEvent::kFailed: return "the server could not be reached again";
    case ReconnectionEvent::kTransactionLost: return "the transaction in progress was lost";
  }
  // Reached only for a value outside the enumeration; the notice then has an empty text instead of
  // a null pointer.
  return "";
}

void PrintNotice(ReconnectionEvent event) { std::fprintf(stderr, "%s: %s\n", kNoticeTitle, NoticeText(event)); }

// The notice the program's start installed; null: the headless line.
ReconnectionNotices& InstalledNotices() { return CurrentConnectionState().started.notices; }

}  // namespace

void InstallReconnectionNotices(const ReconnectionNotices& notices) {
  InstalledNotices() = notices;
}

void ShowReconnectionOnDesktop(ReconnectionEvent event) {
  PrintNotice(event);
  ShowProgramNotice(TbUtf8ToUtf16(kNoticeTitle), TbUtf8ToUtf16(NoticeText(event)), kDesktopNoticeMilliseconds);
}

// The installed function is looked up at each notice, so a later installation takes effect from
// the next event.
void ShowReconnectionNotice(ReconnectionEvent event) { (InstalledNotices().show ? InstalledNotices().show : PrintNotice)(event); }

bool ReconnectionWanted() { return GetNetworkOption(kNetOptionReconnect) != 0; }

// The table state is forgotten before the selection information is asked for again, so the refresh
// does not start from the lost session's values. The lost transaction is reported last, after both
// steps.
void AfterReconnection(bool transactionWasOpen) {
  ForgetServerStateOfTables();
  ClientRefreshSelectionInfo();
  if (transactionWasOpen) ShowReconnectionNotice(ReconnectionEvent::kTransactionLost);
}
