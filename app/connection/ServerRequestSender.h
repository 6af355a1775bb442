// ServerRequestSender: the client's end of a connection to the server. OpenServerConnection makes a
// connection through a network component and runs the opening exchange (greeting, byte order,
// session key); SendServerRequest sends one request on the calling process's connection and waits
// for its reply: the data converted to the server's order by their template, the reply converted
// back by its own, notices that come before the reply kept for their readers. One request is in
// flight per connection: a process that finds it busy yields until it is free. A time-out before
// anything of the request left is tried once more; "cannot accept now" from the server is asked
// again every second while the wait prompt lets it. A broken connection answers null with -10002
// and stays lost, unless the 'reco' option is on: the connection is then opened again
// (ClientReconnection), the calling process holding the processor alone while it tries every 120
// ticks for the time-out, with its session block sent again. A request that met the break is not
// sent again (the server may have done it); one that finds the connection closed before it leaves
// goes out on the new one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

struct ServerConnection {
  int16_t component = 1;
  int32_t connection = 0;
  bool reversed = false;      // the server's byte order is not ours
  uint32_t sessionKey = 0;
  bool busy = false;
  bool lost = false;
  int16_t lastError = 0;
  uint32_t lastExchangeTick = 0;
  uint64_t requestCount = 0;
  uint64_t bytesSent = 0;
  uint64_t bytesReceived = 0;
  // What opening it again needs (the 'reco' option): the address and encryption it was opened with,
  // the session block the server last accepted on it, whether a transaction is open on it.
  std::string address;
  bool encrypted = false;
  std::vector<uint8_t> identity;
  bool transactionOpen = false;
};

// 0 and an open connection, or the error (a refused greeting's status, -10021, -10002, -10067).
// The address may name one of the TCP/IP component's named servers.
int16_t OpenServerConnection(const char* address, ServerConnection* out, bool wantEncryption = false);
void CloseServerConnection(ServerConnection& c);

// The reply's data as a new handle the caller frees, or null (no data, refused, error, lost); the
// error or 0 is left for LastRequestError. Templates 0 convert nothing.
TbHandle SendServerRequestOn(ServerConnection& c, int16_t code, const void* block, int32_t length,
                             int16_t dataTemplate, int16_t replyTemplate);
TbHandle ClientSendServerRequest(int16_t code, const void* block, int32_t length, int16_t dataTemplate,
                                 int16_t replyTemplate);
// A long request: the server's process followed with the progress display of the message until it
// has finished (ServerProgress), then the bytes the request carries after it read into *trailing
// (a fixed count converted by its template, or kTrailingCounted: a 32-bit length first, the bytes
// left as they came). 0 or the error, also left for LastRequestError. The connection stays taken
// until its bytes are in.
constexpr int32_t kTrailingCounted = -1;
int16_t SendLongServerRequestOn(ServerConnection& c, int16_t code, const void* block, int32_t length,
                                int16_t dataTemplate, int16_t message, std::vector<uint8_t>* trailing,
                                int32_t trailingBytes, int16_t trailingTemplate = 0);
int16_t ClientSendLongServerRequest(int16_t code, const void* block, int32_t length, int16_t dataTemplate,
                                    int16_t message, std::vector<uint8_t>* trailing, int32_t trailingBytes,
                                    int16_t trailingTemplate = 0);
int16_t LastRequestError();
void SetLastRequestError(int16_t error);
// Bytes the server writes after a reply, outside the framing, on the calling process's connection.
int16_t ReceiveFromServer(void* buffer, int32_t count);
// -1 when the server's byte order is ours (of the calling process's connection), 1 otherwise.
int32_t ServerOrderMark();

// The calling process's own connection, opened with its identity (request 196); the first one
// opened also serves processes without one of their own.
int16_t OpenProcessConnection(const char* address, const char* user, const char* password,
                              bool wantEncryption = false);
bool SendProcessIdentity(const char* user, const char* password);
// The calling process's own connection opened with the address and login of the program's first
// process connection; 0, or the error (kConnectionFailed before there is a first one).
int16_t OpenProcessConnectionAsFirst();
// The design process's own connection, with the first connection's address and login: 0, or the
// error (-108 when memory runs short).
int16_t OpenDesignConnection();
// The calling process's own connection without its identity: the requests served before a session
// can go out on it until SendProcessIdentity opens the session.
int16_t ConnectProcess(const char* address, bool wantEncryption = false);
ServerConnection* ProcessConnection(int16_t process);  // null when it has none
ServerConnection* CurrentServerConnection();           // the process's or the first one
ServerConnection* FirstServerConnection();             // null before the first was opened
void CloseProcessConnection(int16_t process);
void CloseAllServerConnections();

// Notices that came with replies, kept until their readers take them.
struct ServerNotices {
  std::vector<uint8_t> changes;  // 12-byte change notices
  std::vector<uint8_t> design;   // 50-byte design and toolkit notices
  bool shutDownAnnounced = false;
  int32_t shutDownSeconds = 0;   // -1: the quit was cancelled
};
ServerNotices& ReceivedServerNotices();

// Asked while the server cannot accept a request, with the ticks waited: true waits on. Without a
// prompt the client waits up to the connection's time-out. `ended`, when given, is told once a
// request that asked the prompt is over.
using ServerWaitPrompt = bool (*)(uint32_t waitedTicks);
void SetServerWaitPrompt(ServerWaitPrompt prompt, void (*ended)() = nullptr);
// The time-out of a connection, seconds (the 'time' option).
void SetServerTimeOut(int32_t seconds);
