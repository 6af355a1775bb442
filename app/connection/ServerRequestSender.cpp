/*
 * Carries requests from the client's processes to the server and brings back replies, over one
 * connection per process or the first connection when a process has none. A request takes the
 * connection, goes through Transact and Exchange, and gives the connection back; the busy flag
 * keeps two processes from mixing their bytes on it. Notices that arrive between a request and its
 * reply are set aside and applied after the exchange. A connection that fails is marked lost and,
 * when reconnection is wanted, opened again with its saved identity. Connections, errors, notices
 * and time-outs live in the current connection state.
 */
#include "app/connection/ServerRequestSender.h"

#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>

#include "app/network/ClientServerProtocol.h"
#include "app/connection/ClientReconnection.h"
#include "app/connection/ConnectionFile.h"
#include "app/connection/ConnectionState.h"
#include "app/connection/RequestCounters.h"
#include "app/network/NetComponentCall.h"
#include "app/network/SecureSockets.h"
#include "app/connection/ServerProgress.h"
#include "app/connection/ShutDownNotice.h"
#include "app/network/WireOrder.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Sixty ticks make a second here, as Pause converts them, so the server is asked again once a
// second.
constexpr uint32_t kAskAgainTicks = 60;
constexpr int16_t kSessionBlockTemplate = 64;
constexpr int32_t kDefaultTimeOutSeconds = ServerRequestState::kDefaultTimeOutSeconds;
// The design notices kept for their readers: a client nobody reads them on must not grow with every
// change the others make, so past this many the oldest go.
constexpr size_t kMaxKeptDesignNotices = 256;

ServerRequestState& Requests() { return CurrentConnectionState().requests; }
ServerConnectionsState& Connections() { return CurrentConnectionState().connections; }

std::map<int16_t, std::unique_ptr<ServerConnection>>& ProcessConnections() { return Connections().byProcess; }

// Converts a block by a template, the template walked again over what remains (a reply of several
// records of one form).
void ConvertByTemplate(int16_t number, uint8_t* data, int32_t length, bool toServer) {
  if (number == 0 || length <= 0) return;
  int32_t done = 0;
  while (done < length) {
    int32_t converted = 0;
    const int16_t r = toServer ? ByteSwapRecordByTemplateFromHost(number, data + done, 1, &converted, length - done)
                               : ByteSwapRecordByTemplate(number, data + done, 1, &converted, length - done);
    // A template that converts nothing would keep this loop running for ever, so no progress ends
    // it as an error does. A 30-byte block of a 10-byte form takes three turns.
    if (r != 0 || converted <= 0) return;
    done += converted;
  }
}

void Pause(uint32_t ticks) {
  // Inside a process the wait yields, so the others keep running; outside one there is nobody to
  // yield to and the thread sleeps.
  if (InsideProcess()) {
    const uint32_t start = TbTickCount();
    while (TbTickCount() - start < ticks) YieldToScheduler();
  } else {
    // 60 ticks give 1,000,000 microseconds. The product is formed before the division, so with a
    // 32-bit useconds_t it holds up to 4294 ticks; the callers pass 60 and 120.
    usleep(useconds_t(ticks) * 1000000u / 60u);
  }
}

// May be called repeatedly: the flag lets the network connection be closed once. The object stays
// with its owner, so pointers to it remain good and Reconnect can fill it again.
void MarkLost(ServerConnection& c) {
  if (!c.lost && c.connection) NetCloseConnection(c.component, c.connection);
  c.lost = true;
}

// Reads the data of one reply head into a new handle (null for none); false when the connection
// failed or the length is beyond the bounds.
bool ReadReplyData(ServerConnection& c, int32_t length, TbHandle* out, int16_t* error) {
  *out = nullptr;
  if (length <= 0) return true;
  // From here on a false result leaves announced bytes unread or half read. The next head could
  // not be found after that, so Exchange answers false with kLost.
  if (length > kMaxReplyBytes) {
    *error = kRequestTooLong;
    return false;
  }
  TbHandle h = TbNewHandle(length);
  if (!h) {
    *error = -108;
    return false;
  }
  const int32_t r = NetReceiveBytes(c.component, c.connection, *h, length);
  if (r != 0) {
    TbDisposeHandle(h);
    *error = kConnectionFailed;
    return false;
  }
  c.bytesReceived += uint64_t(length);
  CountReceivedBytes(uint64_t(length));
  // The key was laid over the bytes as they travelled, so it comes off before any template
  // conversion.
  XorWithSessionKey(reinterpret_cast<uint8_t*>(*h), length, c.sessionKey, c.reversed);
  *out = h;
  return true;
}

// Copies what it needs from the handle, which the caller still owns and disposes of.
void KeepNotices(int16_t status, TbHandle data) {
  ServerNotices& n = ReceivedServerNotices();
  const uint8_t* p = data ? reinterpret_cast<const uint8_t*>(*data) : nullptr;
  const int32_t size = data ? TbGetHandleSize(data) : 0;
  if (status == kReplyChangeNotices) {
    // An incomplete notice at the end is cut off, so the list stays a whole number of notices and
    // ApplyChangeNotices can step through it by a fixed size.
    n.changes.insert(n.changes.end(), p, p + size - size % kChangeNoticeBytes);
  } else if (status == kReplyDesignNotices) {
    n.design.insert(n.design.end(), p, p + size - size % kDesignNoticeBytes);
    constexpr size_t kKeptBytes = kMaxKeptDesignNotices * kDesignNoticeBytes;
    // Both sizes are multiples of one notice, so the cut falls between two notices and the newest
    // 256 remain.
    if (n.design.size() > kKeptBytes) n.design.erase(n.design.begin(), n.design.end() - long(kKeptBytes));
  } else if (size >= 4) {
    n.shutDownAnnounced = true;
    std::memcpy(&n.shutDownSeconds, p, 4);
    ShowShutDownNotice(n.shutDownSeconds);
  }
}

// The change notices of the pseudo-resource mirrors go to their files once the exchange is over;
// the others stay for their readers.
// The list is taken first: a watcher told of a change may send a request that brings more.
void ApplyChangeNotices(bool reversed) {
  std::vector<uint8_t> changes;
  changes.swap(ReceivedServerNotices().changes);
  std::vector<uint8_t> kept;
  bool readAgain = false;
  for (size_t at = 0; at + kChangeNoticeBytes <= changes.size(); at += kChangeNoticeBytes) {
    // A notice holds the type in bytes 0 to 3, the id in 4 and 5, the reference in 6 to 9 and the
    // kind in byte 10, with the numbers in the server's order.
    uint8_t* n = changes.data() + at;
    const TbTypeCode type = ReadWire<uint32_t>(n, reversed);
    const int16_t id = ReadWire<int16_t>(n + 4, reversed);
    const int32_t reference = ReadWire<int32_t>(n + 6, reversed);
    const uint8_t kind = n[10];
    if (kind == kNoticeReadAgain) {
      // Only remembered here, so that several such notices lead to one reading, after the list has
      // been dealt with.
      readAgain = true;
    } else if (reference != 0 && kind >= kNoticeChanged && kind <= kNoticeRemoved) {
      ApplyPseudoResourceNotice(type, id, reference, kind);
    } else {
      // Kept as received, still in the server's byte order, so its reader must convert it.
      kept.insert(kept.end(), n, n + kChangeNoticeBytes);
    }
  }
  std::vector<uint8_t>& waiting = ReceivedServerNotices().changes;
  // Put in front of notices that arrived during the loop, which keeps the order of arrival.
  waiting.insert(waiting.begin(), kept.begin(), kept.end());
  if (readAgain) ReadPseudoResMirrorsAgain();
}

// kDone means a final reply head was read, even when its status is an error. kRetry means no byte
// left, so sending again cannot repeat the request. kLost means the position in the stream is no
// longer known or the connection broke.
enum class Outcome { kDone, kRetry, kLost };

// One exchange: the request out, interim notices kept, the final reply's data and status in.
Outcome Exchange(ServerConnection& c, int16_t code, const uint8_t* data, int32_t length, TbHandle* reply,
                 int16_t* status) {
  // Head and data go out as one send from a private copy. The key is laid over that copy, so a
  // second try starts from plain data instead of applying the key twice.
  std::vector<uint8_t> out(size_t(kHeadBytes + length));
  WriteHead(out.data(), {code, length}, c.reversed);
  if (length > 0) {
    std::memcpy(out.data() + kHeadBytes, data, size_t(length));
    XorWithSessionKey(out.data() + kHeadBytes, length, c.sessionKey, c.reversed);
  }
  int32_t sent = 0;
  const int32_t r = NetSendBytes(c.component, c.connection, out.data(), int32_t(out.size()), &sent);
  if (r != 0) {
    *status = int16_t(r);
    // A time-out before anything left may be tried again; a broken or half-written request may not.
    return r == kConnectionBusy && sent == 0 ? Outcome::kRetry : Outcome::kLost;
  }
  c.bytesSent += out.size();
  CountSentBytes(out.size());
  // One request may be answered by several heads: notices are stored and the loop reads on until a
  // head that is none of them.
  for (;;) {
    uint8_t head[kHeadBytes];
    if (NetReceiveBytes(c.component, c.connection, head, kHeadBytes) != 0) {
      *status = kConnectionFailed;
      return Outcome::kLost;
    }
    const WireHead h = ReadHead(head, c.reversed);
    // This length is a mark and no data is read after it. A negative word is passed on as the
    // server's error; any other becomes kRequestRefused. The connection stays usable.
    if (h.length == kRefusedReplyLength) {
      *status = h.word < 0 ? h.word : int16_t(kRequestRefused);
      return Outcome::kDone;
    }
    if (h.length < 0) {
      *status = kRequestTooLong;
      return Outcome::kLost;
    }
    TbHandle data = nullptr;
    if (!ReadReplyData(c, h.length, &data, status)) return Outcome::kLost;
    if (h.word == kReplyChangeNotices || h.word == kReplyDesignNotices || h.word == kReplyShutDownNotice) {
      KeepNotices(h.word, data);
      if (data) TbDisposeHandle(data);
      continue;
    }
    *reply = data;
    *status = h.word;
    // The reply handle now belongs to the caller, and may be null when the reply had no data.
    return Outcome::kDone;
  }
}

}  // namespace

ServerNotices& ReceivedServerNotices() { return CurrentConnectionState().notices; }

// Without a prompt, Transact waits by the time-out instead. The second function is called once
// after the waiting, if a prompt was in use.
void SetServerWaitPrompt(ServerWaitPrompt prompt, void (*ended)()) {
  CurrentConnectionState().started.waitPrompt = prompt;
  CurrentConnectionState().started.waitEnded = ended;
}

void SetServerTimeOut(int32_t seconds) {
  // Zero or a negative number brings back the default. The value limits the waits in Transact and
  // Reconnect, and is also given to the network component below.
  Requests().timeOutSeconds = seconds > 0 ? seconds : kDefaultTimeOutSeconds;
  NetParamBlock b;
  b.operation = kNetSetOption;
  b.optionKey = kNetOptionTimeOut;
  b.optionValue = Requests().timeOutSeconds;
  NetComponentCall(&b, 1);
}

// Works in fixed steps: resolve the name, open, read the greeting, exchange stamps, then take the
// session key. A failure after the connection has opened closes it through MarkLost; before that
// there is nothing to close.
int16_t OpenServerConnection(const char* address, ServerConnection* out, bool wantEncryption) {
  *out = ServerConnection{};
  // The address as given and the encryption wish are kept because Reconnect opens the connection
  // again from them.
  out->address = address ? address : "";
  out->encrypted = wantEncryption;
  // The parameter block points into this string, so it must outlive the call that resolves it.
  const std::string named = ResolveServerName(address ? address : "");
  NetAddress where;
  NetParamBlock b;
  b.operation = kNetResolveAddress;
  b.data = const_cast<char*>(named.c_str());
  b.data2 = &where;
  if (int32_t r = NetComponentCall(&b, out->component); r != 0) return int16_t(r);
  // With encrypted client/server connections the secure layer carries everything, the greeting
  // too, and no session key is laid over the data.
  const bool secure = ClientServerEncryption();
  NetParamBlock open;
  open.operation = kNetOpenConnection;
  open.data = &where;
  open.optionValue = secure ? 1 : 0;
  if (int32_t r = NetComponentCall(&open, out->component); r != 0) return int16_t(r);
  out->connection = open.connection;
  int16_t greeting = 0;
  if (NetReceiveBytes(out->component, out->connection, &greeting, 2) != 0) {
    MarkLost(*out);
    return kConnectionFailed;
  }
  if (greeting != kGreetingAccepted) {
    MarkLost(*out);
    // The server's status is in its own order; either order of a known status is understood.
    const int16_t other = ReverseBytes(greeting);
    // Just these three statuses are recognised with their bytes swapped; any other greeting is
    // returned as it was read.
    const int16_t status = other == kGreetingRefusedByMethod || other == kGreetingNoProcess ||
                                   other == kGreetingEncryptionRequired ? other : greeting;
    return status == kGreetingEncryptionRequired ? int16_t(kEncryptionRequired) : status;
  }
  uint8_t opening[kOpeningBytes];
  WriteWire<uint32_t>(opening, kConnectionStamp, false);
  // The session key is asked for only when it is wanted and no secure layer already covers the
  // connection.
  WriteWire<uint32_t>(opening + 4, wantEncryption && !secure ? kOpeningWantsEncryption : 0, false);
  uint8_t answer[kOpeningBytes];
  if (NetSendBytes(out->component, out->connection, opening, kOpeningBytes) != 0 ||
      NetReceiveBytes(out->component, out->connection, answer, kOpeningBytes) != 0) {
    MarkLost(*out);
    return kConnectionFailed;
  }
  const uint32_t stamp = ReadWire<uint32_t>(answer, false);
  const uint32_t reversedStamp = ReverseBytes(stamp);
  auto accepted = [](uint32_t s) { return s >= kOldestAcceptedStamp && s <= kNewestAcceptedStamp; };
  // The stamp also reveals the server's byte order. It must lie in the accepted range and share
  // our stamp's low byte, first as read and then reversed: 0x11223344 would be tried again as
  // 0x44332211. If neither reading fits, the versions do not match.
  if (accepted(stamp) && (stamp & 0xFF) == (kConnectionStamp & 0xFF)) {
    out->reversed = false;
  } else if (accepted(reversedStamp) && (reversedStamp & 0xFF) == (kConnectionStamp & 0xFF)) {
    out->reversed = true;
  } else {
    MarkLost(*out);
    return kVersionMismatch;
  }
  // Read after the order is settled, since the key comes in the server's own order.
  out->sessionKey = ReadWire<uint32_t>(answer + 4, out->reversed);
  out->lastExchangeTick = TbTickCount();
  return 0;
}

void CloseServerConnection(ServerConnection& c) {
  MarkLost(c);
  // The first connection is held by a bare pointer, which would dangle once the owner deletes this
  // object.
  if (Connections().first == &c) Connections().first = nullptr;
}

namespace {

// The connection taken for one exchange: false (with the error) when it cannot carry the request.
bool TakeConnection(ServerConnection& c, int16_t code, const void* block, int32_t length, int16_t* error) {
  *error = 0;
  if (c.lost) *error = kConnectionFailed;
  else if (code < kFirstRequestCode || code > kLastRequestCode || length < 0 || (length > 0 && !block))
    *error = kBadRequestData;
  else if (length > kMaxRequestBytes) *error = kRequestTooLong;
  if (*error != 0) return false;
  // Another process may be in the middle of an exchange, and yielding lets it finish. Outside a
  // process nothing would run to free the connection, so waiting would not end and the busy error
  // is returned.
  while (c.busy) {
    if (!InsideProcess()) {
      *error = kConnectionBusy;
      return false;
    }
    YieldToScheduler();
  }
  c.busy = true;
  return true;
}

void GiveConnectionBack(ServerConnection& c) {
  // Counted once for each time the connection was taken, however many tries Transact made.
  ++c.requestCount;
  CountSentRequest();
  c.lastExchangeTick = TbTickCount();
  // Freed before the notices are applied, because a watcher may send a request on this same
  // connection and would find it busy.
  c.busy = false;
  if (!ReceivedServerNotices().changes.empty()) ApplyChangeNotices(c.reversed);
}

// The request out and its final reply in, on a connection taken for it: the reply's data unconverted
// (null for none) and the status.
TbHandle Transact(ServerConnection& c, int16_t code, const void* block, int32_t length, int16_t dataTemplate,
                  int16_t* statusOut) {
  // The conversion works on this copy, so the caller's block keeps the client's order.
  // NoteSessionState relies on that when it saves the identity, which Reconnect may have to
  // convert for a server of another order.
  std::vector<uint8_t> data(static_cast<const uint8_t*>(block), static_cast<const uint8_t*>(block) + length);
  // Done once, before the loop, so that each further try sends the same converted bytes.
  if (c.reversed) ConvertByTemplate(dataTemplate, data.data(), length, true);
  const uint32_t waitStart = TbTickCount();
  bool retried = false;
  bool prompted = false;
  TbHandle reply = nullptr;
  int16_t status = 0;
  for (;;) {
    reply = nullptr;
    const Outcome o = Exchange(c, code, data.data(), length, &reply, &status);
    if (o == Outcome::kLost) {
      MarkLost(c);
      break;
    }
    // One immediate second try is allowed in the whole call, whether the send timed out with
    // nothing sent or the server itself answered busy.
    if ((o == Outcome::kRetry || status == kConnectionBusy) && !retried) {
      retried = true;
      if (reply) TbDisposeHandle(reply);
      if (InsideProcess()) YieldToScheduler();
      continue;
    }
    // The second try also sent nothing: the busy status is returned and the connection is not
    // marked lost.
    if (o == Outcome::kRetry) break;
    if (status == kServerCannotAcceptNow && !reply) {
      const uint32_t waited = TbTickCount() - waitStart;
      const ServerWaitPrompt prompt = CurrentConnectionState().started.waitPrompt;
      prompted = prompted || prompt != nullptr;
      // The time-out is in seconds and the wait in ticks: 30 seconds allow 1800 ticks. The time
      // counts from the first try, pauses included.
      const bool goOn = prompt ? prompt(waited) : waited < uint32_t(Requests().timeOutSeconds) * 60u;
      if (goOn) {
        Pause(kAskAgainTicks);
        continue;
      }
    }
    break;
  }
  if (void (*ended)() = CurrentConnectionState().started.waitEnded; prompted && ended) ended();
  *statusOut = status;
  return reply;
}

// The bytes a long request's reply carries after its progress: a fixed count, or a 32-bit length
// in the server's order and that many bytes (a negative length is the error).
int16_t ReadTrailingBytes(ServerConnection& c, std::vector<uint8_t>* out, int32_t count) {
  if (count == kTrailingCounted) {
    uint8_t word[4];
    if (NetReceiveBytes(c.component, c.connection, word, 4) != 0) return kConnectionFailed;
    c.bytesReceived += 4;
    CountReceivedBytes(4);
    count = ReadWire<int32_t>(word, c.reversed);
    // A negative length that fits 16 bits is returned as the error itself, so -43 stays -43. One
    // that does not, such as -40000, becomes kBadRequestData instead of being cut to another
    // number.
    if (count < 0) return count < INT16_MIN ? int16_t(kBadRequestData) : int16_t(count);
  }
  if (count > kMaxReplyBytes) return kRequestTooLong;
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  if (count > 0 && NetReceiveBytes(c.component, c.connection, bytes.data(), count) != 0) return kConnectionFailed;
  c.bytesReceived += uint64_t(count);
  CountReceivedBytes(uint64_t(count));
  // Without a receiver the bytes are still read, which leaves the connection at the next message.
  // The receiver's vector changes only after everything has arrived.
  if (out) out->swap(bytes);
  return 0;
}

constexpr uint32_t kReconnectTicks = 120;

// Opens a taken connection again after it failed, with its session: true when it is back.
bool Reconnect(ServerConnection& c) {
  const bool inside = InsideProcess();
  // Remembered so that the earlier setting, whatever it was, can be put back after the loop.
  const int16_t exclusive = ExclusiveProcess();
  if (inside) SetExclusiveProcess(CurrentProcessNumber());
  ShowReconnectionNotice(ReconnectionEvent::kTrying);
  // Closes the old connection when the caller merely found it dead and had not marked it;
  // otherwise this does nothing.
  MarkLost(c);
  const uint32_t start = TbTickCount();
  bool back = false;
  for (;;) {
    // Each attempt uses its own object, so the address, identity and counts in c survive a failed
    // one.
    ServerConnection fresh;
    if (OpenServerConnection(c.address.c_str(), &fresh, c.encrypted) == 0) {
      int16_t status = 0;
      if (!c.identity.empty()) {
        // Transact is called directly: SendServerRequestOn could start another reconnection from
        // inside this one. With no identity saved, the status stays 0 and an open connection is
        // enough.
        TbHandle r = Transact(fresh, kRequestSessionUser, c.identity.data(), int32_t(c.identity.size()),
                              kSessionBlockTemplate, &status);
        if (r) TbDisposeHandle(r);
      }
      if (status == 0 && !fresh.lost) {
        // Only what belongs to the new link is copied. The object itself stays, still marked busy,
        // so processes waiting for it go on waiting.
        c.component = fresh.component;
        c.connection = fresh.connection;
        c.reversed = fresh.reversed;
        c.sessionKey = fresh.sessionKey;
        c.lost = false;
        back = true;
        break;
      }
      MarkLost(fresh);
    }
    // Tested after an attempt, so at least one is made even with a very short time-out.
    if (TbTickCount() - start >= uint32_t(Requests().timeOutSeconds) * 60u) break;
    Pause(kReconnectTicks);
  }
  if (inside) SetExclusiveProcess(exclusive);
  ShowReconnectionNotice(back ? ReconnectionEvent::kReconnected : ReconnectionEvent::kFailed);
  return back;
}

// Between requests the server sends nothing but the notice that it will quit, which it sends to an
// idle client at once: a connection that reads as closed there (or that has other bytes no one asked
// for) was lost before the request.
bool LostBetweenRequests(ServerConnection& c) {
  for (;;) {
    uint8_t head[kHeadBytes];
    NetParamBlock b;
    b.operation = kNetReceive;
    b.connection = c.connection;
    b.data = head;
    // A length of -1 makes this a probe: it reports that no data is waiting, or delivers the first
    // byte of a head, and the rest of the head is read after it.
    b.length = -1;
    const int32_t r = NetComponentCall(&b, c.component);
    // Silence is the healthy state between requests, and the one way this loop ends with the
    // connection still good.
    if (r == kNetNoDataYet) return false;
    if (r != 0 || NetReceiveBytes(c.component, c.connection, head + 1, kHeadBytes - 1) != 0) return true;
    const WireHead h = ReadHead(head, c.reversed);
    TbHandle data = nullptr;
    int16_t error = 0;
    if (h.word != kReplyShutDownNotice || h.length != 4 || !ReadReplyData(c, h.length, &data, &error)) return true;
    KeepNotices(h.word, data);
    if (data) TbDisposeHandle(data);
  }
}

// What the server keeps of the session that a new one would not have.
void NoteSessionState(ServerConnection& c, int16_t code, const void* block, int32_t length, int16_t status) {
  // A transaction counts as open only when the server accepted its start, but a validation or
  // cancellation clears the mark whatever its status.
  if (code == kRequestStartTransaction && status == 0) c.transactionOpen = true;
  if (code == kRequestValidateTransaction || code == kRequestCancelTransaction) c.transactionOpen = false;
  if (code == kRequestSessionUser && status == 0)
    c.identity.assign(static_cast<const uint8_t*>(block), static_cast<const uint8_t*>(block) + length);
}

// The session of the connection is new: what the client kept of the old one is stale.
void AfterNewSession(ServerConnection& c) {
  const bool transaction = c.transactionOpen;
  // Cleared before the call, which receives the old value, so the new session starts without a
  // transaction.
  c.transactionOpen = false;
  AfterReconnection(transaction);
}

// With the 'reco' option, a connection found closed before a request goes out is opened again first.
void ReconnectIfLostBetweenRequests(ServerConnection& c) {
  // The probe comes last because it reads from the connection. On a busy one it would take bytes
  // of another process's reply.
  if (c.lost || c.busy || !ReconnectionWanted() || !LostBetweenRequests(c)) return;
  // Reconnect pauses between attempts and lets other processes run; the flag keeps them off the
  // connection until it is back.
  c.busy = true;
  const bool back = Reconnect(c);
  c.busy = false;
  if (back) AfterNewSession(c);
}

}  // namespace

TbHandle SendServerRequestOn(ServerConnection& c, int16_t code, const void* block, int32_t length,
                             int16_t dataTemplate, int16_t replyTemplate) {
  // The error is stored both with the connection and as the last request error, which callers
  // without the connection read through LastRequestError.
  auto finish = [&](int16_t error, TbHandle reply) {
    c.lastError = error;
    Requests().lastRequestError = error;
    return reply;
  };
  ReconnectIfLostBetweenRequests(c);
  int16_t status = 0;
  if (!TakeConnection(c, code, block, length, &status)) return finish(status, nullptr);
  TbHandle reply = Transact(c, code, block, length, dataTemplate, &status);
  // Done while the connection is still held, so no other process can use it half opened.
  const bool back = c.lost && ReconnectionWanted() && Reconnect(c);
  // After a successful reconnection c.lost is false again, so back must be tested too; otherwise a
  // failed request would be noted as part of the new session.
  if (!c.lost && !back) NoteSessionState(c, code, block, length, status);
  GiveConnectionBack(c);
  if (back) {
    if (reply) TbDisposeHandle(reply);
    reply = nullptr;
    // The request is not sent again, since the server may already have carried it out before the
    // connection broke. The caller gets the failure although the connection works again.
    status = kConnectionFailed;
    AfterNewSession(c);
  }
  if (reply && c.reversed) ConvertByTemplate(replyTemplate, reinterpret_cast<uint8_t*>(*reply), TbGetHandleSize(reply), false);
  return finish(status, reply);
}

int16_t SendLongServerRequestOn(ServerConnection& c, int16_t code, const void* block, int32_t length,
                                int16_t dataTemplate, int16_t message, std::vector<uint8_t>* trailing,
                                int32_t trailingBytes, int16_t trailingTemplate) {
  ReconnectIfLostBetweenRequests(c);
  int16_t status = 0;
  if (TakeConnection(c, code, block, length, &status)) {
    TbHandle first = Transact(c, code, block, length, dataTemplate, &status);
    if (!c.lost) {
      const int32_t size = first ? TbGetHandleSize(first) : 0;
      // A first reply without the 4-byte total ends the wait at once with the status it carried.
      status = WaitForServerProcess(c, message, status, first ? reinterpret_cast<const uint8_t*>(*first) : nullptr,
                                    size);
      if (status == 0) status = ReadTrailingBytes(c, trailing, trailingBytes);
      if (status == 0 && trailing && c.reversed)
        ConvertByTemplate(trailingTemplate, trailing->data(), int32_t(trailing->size()), false);
      // A first reply of any other size leaves it unclear what the server sends next, so the
      // connection is given up rather than read out of step.
      if (status == kConnectionFailed || (size != 0 && size != 4)) MarkLost(c);
    }
    if (first) TbDisposeHandle(first);
    const bool back = c.lost && ReconnectionWanted() && Reconnect(c);
    GiveConnectionBack(c);
    if (back) {
      status = kConnectionFailed;
      AfterNewSession(c);
    }
  }
  c.lastError = status;
  Requests().lastRequestError = status;
  return status;
}

int16_t ClientSendLongServerRequest(int16_t code, const void* block, int32_t length, int16_t dataTemplate,
                                    int16_t message, std::vector<uint8_t>* trailing, int32_t trailingBytes,
                                    int16_t trailingTemplate) {
  ServerConnection* c = CurrentServerConnection();
  if (!c) {
    Requests().lastRequestError = kConnectionFailed;
    return kConnectionFailed;
  }
  return SendLongServerRequestOn(*c, code, block, length, dataTemplate, message, trailing, trailingBytes,
                                 trailingTemplate);
}

TbHandle ClientSendServerRequest(int16_t code, const void* block, int32_t length, int16_t dataTemplate,
                                 int16_t replyTemplate) {
  ServerConnection* c = CurrentServerConnection();
  if (!c) {
    Requests().lastRequestError = kConnectionFailed;
    return nullptr;
  }
  TbHandle reply = SendServerRequestOn(*c, code, block, length, dataTemplate, replyTemplate);
  // A null reply with error 0 is a request that succeeded without data, so the memory error is set
  // only for a real failure.
  if (!reply && Requests().lastRequestError != 0) LastMemError = Requests().lastRequestError;
  return reply;
}

int16_t LastRequestError() { return Requests().lastRequestError; }
void SetLastRequestError(int16_t error) { Requests().lastRequestError = error; }

// Reads raw bytes of the current connection: no session key is taken off and no order is changed.
// The caller must ask for exactly what the server sends, or the next head is misread.
int16_t ReceiveFromServer(void* buffer, int32_t count) {
  ServerConnection* c = CurrentServerConnection();
  if (!c || c->lost) return kConnectionFailed;
  if (count < 0 || count > kMaxReplyBytes) return kRequestTooLong;
  if (NetReceiveBytes(c->component, c->connection, buffer, count) != 0) {
    MarkLost(*c);
    return kConnectionFailed;
  }
  c->bytesReceived += uint64_t(count);
  CountReceivedBytes(uint64_t(count));
  return 0;
}

int32_t ServerOrderMark() {
  ServerConnection* c = CurrentServerConnection();
  // 1 means the server's order is the reverse of the client's; -1 means the same order, or no
  // connection.
  return c && c->reversed ? 1 : -1;
}

ServerConnection* ProcessConnection(int16_t process) {
  auto& all = ProcessConnections();
  const auto found = all.find(process);
  return found == all.end() ? nullptr : found->second.get();
}

ServerConnection* FirstServerConnection() { return Connections().first; }

ServerConnection* CurrentServerConnection() {
  // A process without its own connection shares the first one, so several processes can meet on it
  // and wait for each other in TakeConnection.
  if (ServerConnection* own = ProcessConnection(CurrentProcessNumber())) return own;
  return Connections().first;
}

namespace {

// Writes a length byte and then the characters: "Ann" becomes 3, A, n, n. Longer text is cut to
// fit the field, and a null pointer gives length 0.
void PutName(uint8_t* at, const char* text) {
  const size_t n = text ? std::min<size_t>(std::strlen(text), kSessionNameBytes - 1) : 0;
  at[0] = uint8_t(n);
  if (n) std::memcpy(at + 1, text, n);
}

}  // namespace

bool SendProcessIdentity(const char* user, const char* password) {
  uint8_t block[kSessionBlockBytes] = {};
  // Zero-filled, with one byte held back from the call, so the name ends in a zero even when it is
  // cut.
  char owner[256] = {};
  if (gethostname(owner, sizeof owner - 1) != 0) owner[0] = 0;
  owner[30] = 0;
  PutName(block + kSessionOwnerName, owner);
  PutName(block + kSessionUserName, user);
  PutName(block + kSessionPassword, password);
  char process[32];
  std::snprintf(process, sizeof process, "P%d", int(CurrentProcessNumber()));
  PutName(block + kSessionProcessName, process);
  // Sent as an ordinary request, so on success NoteSessionState keeps this block as the identity
  // to replay after a reconnection.
  TbHandle reply = ClientSendServerRequest(kRequestSessionUser, block, kSessionBlockBytes, kSessionBlockTemplate, 0);
  if (reply) TbDisposeHandle(reply);
  // The login of the first connection is the one processes that open their own later use.
  if (LastRequestError() == 0 && CurrentServerConnection() == Connections().first) {
    Connections().firstLogin.user = user ? user : "";
    Connections().firstLogin.password = password ? password : "";
  }
  return LastRequestError() == 0;
}

int16_t ConnectProcess(const char* address, bool wantEncryption) {
  const int16_t process = CurrentProcessNumber();
  // The old connection goes first. If it was the first connection, that place becomes free and the
  // new one takes it below.
  CloseProcessConnection(process);
  auto c = std::make_unique<ServerConnection>();
  if (int16_t r = OpenServerConnection(address, c.get(), wantEncryption); r != 0) {
    Requests().lastRequestError = r;
    return r;
  }
  // Taken before the move, which empties c; the map owns the object from then on.
  ServerConnection* kept = c.get();
  ProcessConnections()[process] = std::move(c);
  if (!Connections().first) {
    Connections().first = kept;
    // The user and password stay empty until SendProcessIdentity succeeds on this connection.
    Connections().firstLogin = {address ? address : "", "", "", wantEncryption};
  }
  Requests().lastRequestError = 0;
  return 0;
}

int16_t OpenProcessConnection(const char* address, const char* user, const char* password, bool wantEncryption) {
  if (int16_t r = ConnectProcess(address, wantEncryption); r != 0) return r;
  SendProcessIdentity(user, password);
  // If the identity is refused, its error is returned but the process keeps the connection it
  // opened.
  return Requests().lastRequestError;
}

int16_t OpenProcessConnectionAsFirst() {
  const ServerLogin& login = Connections().firstLogin;
  // The address is empty until a first connection has been made, and again after
  // CloseAllServerConnections.
  if (login.address.empty()) return kConnectionFailed;
  return OpenProcessConnection(login.address.c_str(), login.user.c_str(), login.password.c_str(), login.encrypted);
}

int16_t OpenDesignConnection() { return OpenProcessConnectionAsFirst(); }

void CloseProcessConnection(int16_t process) {
  auto& all = ProcessConnections();
  const auto found = all.find(process);
  if (found == all.end()) return;
  // Closed before it is erased, since closing needs the object and clears the pointer to the first
  // connection.
  CloseServerConnection(*found->second);
  all.erase(found);
}

void CloseAllServerConnections() {
  auto& all = ProcessConnections();
  for (auto& [n, c] : all) MarkLost(*c);
  all.clear();
  Connections().first = nullptr;
  // With the first connection and its login forgotten, the next successful ConnectProcess sets
  // both anew.
  Connections().firstLogin = {};
}
