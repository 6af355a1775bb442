// ClientReconnection: what the client does around a connection opened again after it failed (with
// the 'reco' option on): the "Reconnection" notice while it tries and the outcome, and, once it is
// back, the server's state of the lost session treated as gone: every table state of the client is
// stale (no current record, no page of record numbers kept, the selection sizes asked again) and an
// open transaction is reported lost. The notice is the program's (a screen shows it as a tray
// balloon); without one the headless form prints it on the standard error.
#pragma once

#include <cstdint>

enum class ReconnectionEvent : int16_t {
  kTrying,            // the connection failed: it is being opened again
  kReconnected,
  kFailed,            // every try failed: the connection stays lost
  kTransactionLost,   // the transaction open on the lost session is gone
};

struct ReconnectionNotices {
  void (*show)(ReconnectionEvent event) = nullptr;
};
// Null keeps the headless form.
void InstallReconnectionNotices(const ReconnectionNotices& notices);
// The desktop's form: the headless line, and the notice "Reconnection" shown on the desktop for four
// hours at most (the program's notifier, which goes at the next notice).
void ShowReconnectionOnDesktop(ReconnectionEvent event);
void ShowReconnectionNotice(ReconnectionEvent event);

// Whether a failed connection is to be opened again (the 'reco' option).
bool ReconnectionWanted();

// The connection is back: the tables' states made stale and, when a transaction was open on the
// lost session, its loss reported.
void AfterReconnection(bool transactionWasOpen);
