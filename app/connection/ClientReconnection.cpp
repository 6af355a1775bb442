#include "app/connection/ClientReconnection.h"

#include <cstdio>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ConnectionState.h"
#include "app/network/NetworkOptions.h"

namespace {

constexpr const char* kNoticeTitle = "Reconnection";

void PrintNotice(ReconnectionEvent event) {
  const char* text = "";
  switch (event) {
    case ReconnectionEvent::kTrying: text = "the connection to the server was lost; connecting again"; break;
    case ReconnectionEvent::kReconnected: text = "connected to the server again"; break;
    case ReconnectionEvent::kFailed: text = "the server could not be reached again"; break;
    case ReconnectionEvent::kTransactionLost: text = "the transaction in progress was lost"; break;
  }
  std::fprintf(stderr, "%s: %s\n", kNoticeTitle, text);
}

// The notice the program's start installed; null: the headless line.
ReconnectionNotices& InstalledNotices() { return CurrentConnectionState().started.notices; }

}  // namespace

void InstallReconnectionNotices(const ReconnectionNotices& notices) {
  InstalledNotices() = notices;
}

void ShowReconnectionNotice(ReconnectionEvent event) { (InstalledNotices().show ? InstalledNotices().show : PrintNotice)(event); }

bool ReconnectionWanted() { return GetNetworkOption(kNetOptionReconnect) != 0; }

void AfterReconnection(bool transactionWasOpen) {
  ForgetServerStateOfTables();
  ClientRefreshSelectionInfo();
  if (transactionWasOpen) ShowReconnectionNotice(ReconnectionEvent::kTransactionLost);
}
