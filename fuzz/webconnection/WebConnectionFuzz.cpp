// WebConnectionFuzz: bytes a peer sends on a web connection, read off a live socket as a web process
// reads them: one request after the other (pipelined), each head bounded and parsed, each body read
// as it is announced (a length or chunks, with or without the go-ahead asked for), until one is
// refused or the bytes end. A body longer than the largest request, or a head past its bound, that
// is taken anyway is a finding. The seeds are requests of the kinds browsers and tools send.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"
#include "services/web/WebCodes.h"
#include "services/web/WebContext.h"
#include "services/web/WebServer.h"

namespace {

constexpr int kMostRequests = 64;
constexpr int kSocketRoom = 1 << 20;

FuzzSeed Seed(const char* name, const std::string& text) {
  return FuzzSeed{name, std::vector<uint8_t>(text.begin(), text.end())};
}

}  // namespace

void FuzzStartUp() { StartSystemForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
  return {
      Seed("get", "GET /index.html?a=1 HTTP/1.1\r\nHost: x\r\nConnection: keep-alive\r\n\r\n"),
      Seed("pipelined", "GET /a HTTP/1.1\r\nHost: x\r\n\r\nHEAD /b HTTP/1.1\r\nHost: x\r\n\r\nGET /c HTTP/1.0\r\n\r\n"),
      Seed("post", "POST /Q9ACTION/Greet HTTP/1.1\r\nHost: x\r\n" + form + "Content-Length: 9\r\n\r\nvName=Ann"),
      Seed("chunked", "POST /form.html HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n" + form +
                          "\r\n5;ext=1\r\nvName\r\n4\r\n=Bob\r\n0\r\nX-Trailer: t\r\n\r\nGET / HTTP/1.1\r\nHost: x\r\n\r\n"),
      Seed("continue", "PUT /up HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\nabc"),
      Seed("head-too-large", "GET / HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(kMostHeadBytes, 'a') + "\r\n\r\n"),
      Seed("two-lengths", "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd"),
      Seed("length-and-chunked",
           "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n"),
      Seed("no-host", "GET / HTTP/1.1\r\n\r\n"),
      Seed("bare-line-feeds", "GET / HTTP/1.0\nUser-Agent: t\n\n"),
  };
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) std::abort();
  setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &kSocketRoom, sizeof kSocketRoom);
  setsockopt(ends[1], SOL_SOCKET, SO_RCVBUF, &kSocketRoom, sizeof kSocketRoom);
  // What does not fit is as if the peer went halfway through it.
  if (size > 0) (void)send(ends[0], data, size, MSG_NOSIGNAL);
  shutdown(ends[0], SHUT_WR);
  const int64_t largest = CurrentWebSettings().largestRequest;
  std::string pending;
  for (int n = 0; n < kMostRequests; ++n) {
    VWebContext context;
    const int32_t result = ReadWebRequestOffSocket(ends[1], &pending, &context);
    if (result != 0) break;
    if (int64_t(context.body.size()) > largest) std::abort();
  }
  close(ends[0]);
  close(ends[1]);
}
