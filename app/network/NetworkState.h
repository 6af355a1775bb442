// NetworkState: the network layer's mutable state in one record: the components the program
// registered and its request sender, the option settings, the secure layer's files and contexts, the
// keys read from the environment, and the TCP/IP component's connections, waits and listener. One
// accessor, one reset for the test fixtures.
#pragma once

#include <netinet/in.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <openssl/ssl.h>

#include "app/network/ClientServerProtocol.h"
#include "app/network/NetworkComponents.h"
#include "app/network/NetworkCounters.h"
#include "app/network/SecureSockets.h"
#include "app/network/TcpSendThreads.h"
#include "platform/porting/TbTypes.h"

constexpr int32_t kDefaultTimeOutSeconds = 120;

// What a connection receives is read in pieces of up to this size and handed out from there, so
// that a request's head and data (or a reply's) take one read from the socket, not one each.
constexpr size_t kReceiveBufferBytes = 16384;

struct TcpConnection {
  int fd = -1;
  uint32_t peer = 0;
  std::string hostName;  // the host a client's secure layer expects the certificate for; empty: the address
  SSL* tls = nullptr;
  std::vector<uint8_t> received;  // bytes read and not yet handed out: from `at` to `end`
  size_t at = 0;
  size_t end = 0;
  // A server's plain connection sends through its outbox, from the threads that send.
  std::shared_ptr<TcpOutbox> outbox;
  bool inReadySet = false;  // its socket is in the readiness set (armed or not)

  size_t Buffered() const { return end - at; }
  // Hands out up to `length` of the bytes read ahead; the count handed.
  size_t Take(uint8_t* data, size_t length) {
    const size_t n = std::min(length, Buffered());
    if (n == 0) return 0;  // nothing read ahead: the buffer may not even be allocated
    std::memcpy(data, received.data() + at, n);
    at += n;
    if (at == end) at = end = 0;
    return n;
  }
};

// A process that waits on a socket: its word goes to 0 when the socket is ready (or faulty). A
// connection's wait for data has its I/O word; an operation's wait (connection 0) a flag word.
struct TcpWatch {
  int32_t connection;
  int fd;
  int32_t* readyWord;
  int16_t* flagWord = nullptr;
  short events = POLLIN;
  bool inReadySet = false;  // woken through the readiness set, not the sleep's own watch of the socket
};

struct TcpState {
  // Connection n at n - 1. A deque, so that a connection an operation waits on stays where it is
  // while connections accepted meanwhile are added.
  std::deque<TcpConnection> connections;
  std::vector<TcpWatch> watches;
  int32_t outboxes = 0;  // connections that send through an outbox
  int listener = -1;
  bool listenerWatched = false;
  bool accepting = true;
  uint16_t port = kDefaultServerPort;
  uint32_t listenAddress = INADDR_ANY;
  int32_t timeOutSeconds = kDefaultTimeOutSeconds;
  bool noDelay = true;
  std::shared_ptr<TcpSendPool> sendPool;  // made with the first outbox
  // The connections' waits for data (an epoll set, made with the first): one look at it finds every
  // ready one, where looking at each socket costs with their number at every pass.
  int readySet = -1;
  std::chrono::steady_clock::time_point lastAnswer;  // the last answer queued for a sending thread
  bool idlePasses = false;  // the scheduler's passes call TcpIdle (the component is registered)
};

// The detailed counters' switch and the dispatcher's window of times and its last published one.
struct NetCountersState {
  bool detailed = false;
  uint32_t windowStart = 0;
  NetOperationTimes window;
  NetOperationTimes published;
};

struct NetworkState {
  // Set by the program's start: kept by the reset.
  std::vector<const NetworkComponent*> components;
  ServerRequestSender sender = nullptr;
  std::vector<uint8_t> passwordKey;  // read from the environment on first use
  std::vector<uint8_t> usersKey;
  // Settings and connections.
  std::map<TbTypeCode, int32_t> options;
  std::map<TbTypeCode, std::string> blockOptions;
  SecureSocketFiles files = SecureSocketFilesIn(".");
  bool encryption = false;
  SSL_CTX* serverContext = nullptr;  // made again when the files change
  SSL_CTX* clientContext = nullptr;
  SSL_CTX* namedClientContext = nullptr;  // of a client that names its host: the system's certificates trusted too
  SSL_CTX* otherServerContext = nullptr;  // of other files than the program's, kept while they are asked for
  SecureSocketFiles otherServerFiles;
  TcpState tcp;
  std::string secureFault;  // why the last client handshake failed, for the caller's error text
  NetCountersState counters;
};

NetworkState& TheNetworkState();
// Closes every connection and the listener, frees the secure contexts and forgets the settings; the
// components, the sender and the keys stay as the program's start set them.
void ResetNetworkState();
// The TCP/IP component's part of the reset: its connections and its listener closed.
void CloseTcpConnections();
