#include "app/connection/ClientReconnection.h"

#include <cstdio>

#include "app/connection/ClientDatabaseAccess.h"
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

ReconnectionNotices gNotices{PrintNotice};

}  // namespace

void InstallReconnectionNotices(const ReconnectionNotices& notices) {
  gNotices.show = notices.show ? notices.show : PrintNotice;
}

void ShowReconnectionNotice(ReconnectionEvent event) { gNotices.show(event); }

bool ReconnectionWanted() { return GetNetworkOption(kNetOptionReconnect) != 0; }

void AfterReconnection(bool transactionWasOpen) {
  ForgetServerStateOfTables();
  ClientRefreshSelectionInfo();
  if (transactionWasOpen) ShowReconnectionNotice(ReconnectionEvent::kTransactionLost);
}
