// NetComponentCall: the one entry of the network components: an operation described by a parameter
// block marked 'MMMM', for the component at a 1-based index. The built-in TCP/IP component (kind 2)
// is always the first. An operation that must wait waits cooperatively: inside a language process
// it yields until its result is in; outside one it waits on the socket.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/network/NetworkOptions.h"
#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kNetParamMarker = TbFourCC("MMMM");
constexpr int16_t kTcpComponentKind = 2;

enum : int16_t {
  kNetCloseComponent = 2,
  kNetResolveAddress = 7,   // data: "host,port" or "host:port" (C string) -> address (NetAddress in data2)
  kNetSetOption = 12,       // connection (0: the component), option key and value
  kNetCloseConnection = 16,
  kNetReceive = 17,         // length > 0 exactly, < 0 up to; 1024 in result: no data for now
  kNetSend = 18,
  kNetPublish = 21,         // listen on the 'port' option (and 'alta'); data: the publication name;
                            // when it cannot, the option value is the system's error number
  kNetWithdraw = 22,
  kNetLocalAddresses = 25,  // data: uint32_t array, length: capacity -> count
  kNetStopAccepting = 32,   // option value 1 stops, 0 resumes
  kNetIsSecure = 24,        // connection (0: the component's switch) -> option value 1 when secure
  kNetOpenConnection = 33,  // data: NetAddress, option value 1 secure from the start, data2 the host
                            // name the secure layer expects (C string; null: the address) -> connection
  kNetStartSecureLayer = 34,  // connection, option value 1 as the accepting side
};

constexpr int32_t kNetNoDataYet = 1024;

// The option keys beyond those of NetworkOptions (the time-out is in seconds for the component).
constexpr TbTypeCode kNetOptionNoDelay = TbFourCC("ndel");
constexpr TbTypeCode kNetOptionListenAddress = TbFourCC("alta");
constexpr TbTypeCode kNetOptionKeepAlive = TbFourCC("altT");
constexpr TbTypeCode kNetOptionEncryption = TbFourCC("cryp");
constexpr TbTypeCode kNetOptionFinish = TbFourCC("tfin");
constexpr TbTypeCode kNetOptionSelect = TbFourCC("tsel");
constexpr TbTypeCode kNetOptionHttpPort = TbFourCC("altp");
constexpr TbTypeCode kNetOptionSecurePort = TbFourCC("sslp");
constexpr TbTypeCode kNetOptionRelease = TbFourCC("dele");  // operation 7 only

// An IPv4 address and port, both in host order.
struct NetAddress {
  uint32_t host = 0;
  uint16_t port = 0;
};

struct NetParamBlock {
  TbTypeCode marker = kNetParamMarker;
  int16_t operation = 0;
  int32_t result = 0;
  void* context = nullptr;
  int32_t connection = 0;
  void* data = nullptr;
  void* data2 = nullptr;
  int32_t length = 0;
  TbTypeCode optionKey = 0;
  int32_t optionValue = 0;
};

// The operation's result (also left in block->result): 0 or a count when done, negative an error;
// -1 for a block without the marker or a component that is not there.
int32_t NetComponentCall(NetParamBlock* block, int16_t componentIndex);
int16_t NetComponentCount();
int16_t FindNetComponentByKind(int16_t kind);  // 1-based index, 0 when none
// The machine's IPv4 addresses (host order) as the TCP/IP component lists them (operation 25).
std::vector<uint32_t> NetLocalAddresses();
// An IPv4 address (host order) as a dotted quad.
std::string DottedAddress(uint32_t host);

// Waits for a client connection on the published port without blocking: 0 and the new
// connection's number in words[0] when one was accepted (the listener's poll).
int16_t PollServerConnection(int32_t words[2]);
// Sets *readyWord to 1 until data (or a fault) is there on the connection: a process waits on it
// as an I/O wait of the scheduler instead of looking at every pass. The word must live until the
// connection closes.
int32_t NetWatchConnection(int16_t component, int32_t connection, int32_t* readyWord);
// The peer's address of a connection (host order), 0 when unknown.
uint32_t NetConnectionPeer(int32_t connection);

// The whole block sent, or exactly `length` bytes received, on a connection of a component: 0 or
// the component's error.
// `sent` (when given) receives how many bytes left before a failure.
int32_t NetSendBytes(int16_t component, int32_t connection, const void* data, int32_t length,
                     int32_t* sent = nullptr);
int32_t NetReceiveBytes(int16_t component, int32_t connection, void* data, int32_t length);
// The same within `milliseconds` instead of the component's time-out: a peer that keeps a server's
// process waiting is given only that long (-10066 once it passes).
int32_t NetReceiveBytesWithin(int16_t component, int32_t connection, void* data, int32_t length,
                              uint32_t milliseconds);
// At most how many descriptors the program may still open, seen from a connection just accepted: its
// socket took the lowest free number, and every connection holds one.
int32_t NetDescriptorsLeft(int32_t connection);
// The program's soft limit of open descriptors raised to its hard limit; answers the limit now.
int64_t RaiseDescriptorLimit();
void NetCloseConnection(int16_t component, int32_t connection);
// Waits at most `milliseconds` for the answers still queued on the server's connections to leave;
// true when they have.
bool NetFinishSends(uint32_t milliseconds);
