// The HTTP client against a real peer on loopback that answers each connection with a canned reply
// and keeps what it was asked: bodies by length, in chunks and to the end, a status 100 passed over,
// redirects followed and bounded, answers past the limit refused, a proxy that gets the absolute
// form unless the host is exempt; and failures that name the host. Addresses are parsed as a table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/core/tests/LanguageFixture.h"
#include "platform/host/HostFolders.h"
#include "platform/host/HostRegistry.h"
#include "services/xml/HttpClient.h"
#include "services/xml/tests/CannedPeer.h"
#include "services/xml/XmlState.h"

namespace {

class HttpClientTest : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    CurrentXmlState().proxy = HttpProxySettings{};
    CurrentXmlState().proxyRead = true;
  }
  struct Outcome {
    int32_t result = 0;
    int32_t status = 0;
    std::string body, error, host;
  };
  // A GET (or a POST of the body) of the address, in a language process: the network waits yield.
  Outcome Fetch(const std::string& address, const std::string& body = "") {
    Outcome o;
    RunInProcess([&](LanguageTask*) {
      HTTP request(address, body.empty() ? "" : "text/plain", false, false, true);
      o.result = request.SendRequest(body.empty() ? kHttpMethodGet : kHttpMethodPost, body);
      o.status = request.GetStatusCode();
      o.body = request.ResponseBody();
      o.error = request.ErrorText(o.result);
      o.host = request.Host();
    });
    return o;
  }
  static std::string Local(uint16_t port, const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }
};

TEST_F(HttpClientTest, ReadsBodiesByLengthInChunksAndToTheEnd) {
  struct Case {
    const char* what;
    std::string reply;
    std::string body;
  };
  const std::string big(100000, 'b');
  const Case kCases[] = {
      {"a length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello and more", "hello"},
      {"a long length", "HTTP/1.1 200 OK\r\ncontent-length: 100000\r\n\r\n" + big, big},
      {"chunks with an extension", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n1a;x=y\r\n" +
                                       std::string(26, 'z') + "\r\n0\r\n\r\n", "hello" + std::string(26, 'z')},
      {"a status 100 first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", "ok"},
      {"no length", "HTTP/1.0 200 OK\r\n\r\nuntil the end", "until the end"},
  };
  for (const Case& c : kCases) {
    CannedPeer peer({c.reply});
    const Outcome o = Fetch(Local(peer.Port(), "/a/b?c=d"));
    EXPECT_EQ(o.result, kHttpDone) << c.what << ": " << o.error;
    EXPECT_EQ(o.status, 200) << c.what;
    EXPECT_EQ(o.body, c.body) << c.what;
    ASSERT_EQ(peer.Requests().size(), 1u) << c.what;
    EXPECT_EQ(peer.Requests()[0].rfind("GET /a/b?c=d HTTP/1.1\r\n", 0), 0u) << peer.Requests()[0];
  }
}

TEST_F(HttpClientTest, FollowsRedirectsAndBoundsThem) {
  CannedPeer target({"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nhere"});
  CannedPeer mover({"HTTP/1.1 302 Found\r\nLocation: " + Local(target.Port(), "/moved") + "\r\nContent-Length: 0\r\n\r\n"});
  const Outcome moved = Fetch(Local(mover.Port(), "/old"));
  EXPECT_EQ(moved.result, kHttpDone) << moved.error;
  EXPECT_EQ(moved.body, "here");
  ASSERT_EQ(target.Requests().size(), 1u);
  EXPECT_EQ(target.Requests()[0].rfind("GET /moved HTTP/1.1\r\n", 0), 0u);

  CannedPeer loop({"HTTP/1.1 301 Moved\r\nLocation: /again\r\nContent-Length: 0\r\n\r\n"});
  const Outcome looped = Fetch(Local(loop.Port(), "/"));
  EXPECT_EQ(looped.result, kHttpTooManyRedirects);
  EXPECT_EQ(loop.Requests().size(), size_t(kMostHttpRedirects + 1));
  EXPECT_NE(looped.error.find("127.0.0.1"), std::string::npos) << looped.error;

  // A POST is not carried to another place on 302: the caller sees the redirection.
  const Outcome posted = Fetch(Local(mover.Port(), "/old"), "payload");
  EXPECT_EQ(posted.result, kHttpDone);
  EXPECT_EQ(posted.status, 302);
}

TEST_F(HttpClientTest, RefusesAnswersPastTheLimitAndNamesTheHostOfEachFailure) {
  CannedPeer huge({"HTTP/1.1 200 OK\r\nContent-Length: 999999999999\r\n\r\nx"});
  const Outcome tooLarge = Fetch(Local(huge.Port(), "/"));
  EXPECT_EQ(tooLarge.result, kHttpAnswerTooLarge);
  EXPECT_NE(tooLarge.error.find("127.0.0.1"), std::string::npos) << tooLarge.error;

  CannedPeer chunks({"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFF\r\nx"});
  EXPECT_EQ(Fetch(Local(chunks.Port(), "/")).result, kHttpAnswerTooLarge);

  CannedPeer longLine({"HTTP/1.1 200 OK\r\nX: " + std::string(100000, 'x') + "\r\n\r\n"});
  EXPECT_EQ(Fetch(Local(longLine.Port(), "/")).result, kHttpBadAnswer);

  const Outcome unknown = Fetch("http://no-such-host.invalid/x");
  EXPECT_EQ(unknown.result, kHttpHostUnknown);
  EXPECT_NE(unknown.error.find("no-such-host.invalid"), std::string::npos) << unknown.error;
}

TEST_F(HttpClientTest, GoesThroughTheProxyUnlessTheHostIsLocalOrExempt) {
  CannedPeer proxy({"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\npx"});
  CurrentXmlState().proxy.host = "127.0.0.1";
  CurrentXmlState().proxy.port = proxy.Port();
  CurrentXmlState().proxy.exceptions = {"*.inside.test", "h?st.other.test"};
  const Outcome viaProxy = Fetch("http://Service.Outside.Test/soap/call");
  EXPECT_EQ(viaProxy.result, kHttpDone) << viaProxy.error;
  EXPECT_EQ(viaProxy.body, "px");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(proxy.Requests()[0].rfind("GET http://service.outside.test:80/soap/call HTTP/1.1\r\n", 0), 0u)
      << proxy.Requests()[0];
  for (const char* exempt : {"http://a.inside.test/x", "http://host.other.test/x"}) {
    const Outcome direct = Fetch(exempt);
    EXPECT_EQ(direct.result, kHttpHostUnknown) << exempt << " went to the proxy";
  }
  EXPECT_EQ(proxy.Requests().size(), 1u);
}

// A line end inside an address or a caller's header value never starts a line of its own.
TEST_F(HttpClientTest, KeepsEachValueOnItsOwnLine) {
  CannedPeer peer({"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}, 25903);
  int32_t result = -1;
  RunInProcess([&](LanguageTask*) {
    HTTP request("http://127.0.0.1:25903/p\r\nX-Made: path", "text/xml\r\nX-Made: type", false, false, true);
    request.AddHeader("SOAPAction", "\"a\r\nX-Made: header\"");
    result = request.SendRequest(kHttpMethodPost, "<x/>");
  });
  EXPECT_EQ(result, kHttpDone);
  ASSERT_EQ(peer.Requests().size(), 1u);
  const std::string asked = peer.Requests()[0];
  EXPECT_EQ(asked.find("\nX-Made"), std::string::npos) << asked;
  EXPECT_NE(asked.find("SOAPAction: \"aX-Made: header\"\r\n"), std::string::npos) << asked;
}

TEST(HttpAddresses, AreTakenApartAsTheyAreWritten) {
  CurrentXmlState().proxy = HttpProxySettings{};
  CurrentXmlState().proxyRead = true;
  struct Case {
    const char* address;
    const char* host;
    int32_t port;
    const char* path;
    bool secure;
  };
  const Case kCases[] = {{"http://ada:secret@Mixed.Example.ORG:8080/one/two", "mixed.example.org", 8080, "one/two", false},
                         {"https://secure.example.org", "secure.example.org", 443, "", true},
                         {"plain.example.org/p", "plain.example.org", 80, "p", false},
                         {"HTTP://LocalHost/x", "localhost", 80, "x", false}};
  for (const Case& c : kCases) {
    HTTP request(c.address, "", false, false, true);
    EXPECT_EQ(request.Host(), c.host) << c.address;
    EXPECT_EQ(request.Port(), c.port) << c.address;
    EXPECT_EQ(request.Path(), c.path) << c.address;
    EXPECT_EQ(request.Secure(), c.secure) << c.address;
  }
  EXPECT_EQ(ParseHexNumber(" 0x1A;ext"), 26);
  EXPECT_EQ(ParseHexNumber("ff"), 255);
}

// The proxy of the user's Internet settings in the registry store: the "http=" entry of a list,
// the scheme dropped, port 80 without one, the exceptions split with empty pieces left out.
TEST(HttpProxySettingsTest, AreReadFromTheUsersInternetSettings) {
  TempFolder windows;
  HostSetWindowsFolder(windows.Path());
  struct Case {
    const char* what;
    uint32_t enable;
    const char* server;
    const char* overrides;
    std::string host;
    int32_t port;
    std::vector<std::string> exceptions;
  };
  const Case kCases[] = {
      {"a list of protocols", 1, "ftp=f.example:21;http=web.example:3128;https=s.example:443", "", "web.example", 3128,
       {}},
      {"the scheme written", 1, "http://p.example:8080", "*.local;;intra", "p.example", 8080, {"*.local", "intra"}},
      {"no port", 1, "p.example", "", "p.example", 80, {}},
      {"switched off", 0, "p.example:3128", "", "", 80, {}},
  };
  for (const Case& c : kCases) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", &key), 0);
    RegSetValueExA(key, "ProxyEnable", 0, REG_DWORD, reinterpret_cast<const uint8_t*>(&c.enable), sizeof c.enable);
    RegSetValueExA(key, "ProxyServer", 0, REG_SZ, reinterpret_cast<const uint8_t*>(c.server),
                   uint32_t(std::strlen(c.server) + 1));
    RegSetValueExA(key, "ProxyOverride", 0, REG_SZ, reinterpret_cast<const uint8_t*>(c.overrides),
                   uint32_t(std::strlen(c.overrides) + 1));
    RegCloseKey(key);
    const HttpProxySettings read = ReadSystemProxySettings();
    EXPECT_EQ(read.host, c.host) << c.what;
    EXPECT_EQ(read.port, c.port) << c.what;
    EXPECT_EQ(read.exceptions, c.exceptions) << c.what;
  }
  HostSetWindowsFolder("");
}

}  // namespace
