// The HTTP client over the secure layer against a real TLS peer on loopback. The test makes its own
// authority and certificates; the client trusts that authority through its trust file. A certificate
// made out to the host named in the address is taken (the name was sent to the peer); one for
// another name, one past its end, one of an authority nobody trusts and a self-signed one are
// refused, and the refusal names the host and says why. Through a proxy's tunnel the name checked is
// still the host's, not the proxy's.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "app/network/SecureSockets.h"
#include "language/core/tests/LanguageFixture.h"
#include "services/xml/HttpClient.h"
#include "services/xml/XmlState.h"
#include "tests/TempFolder.h"

namespace {

constexpr long kHour = 3600;

// A key and a certificate, written as PEM files in a folder.
struct Credentials {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  std::string certFile, keyFile;
  ~Credentials() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

struct CertificateOrder {
  const char* name;        // file names in the folder
  const char* altNames;    // the subject's alternative names, as in a configuration file
  bool authority = false;  // may sign others
  long startsIn = -60;     // seconds from now
  long endsIn = kHour;
};

bool AddExtension(X509* cert, X509* issuer, const char* name, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* e = X509V3_EXT_conf(nullptr, &context, name, value);
  const bool added = e && X509_add_ext(cert, e, -1) == 1;
  X509_EXTENSION_free(e);
  return added;
}

// Makes the credentials of the order, signed by the issuer's key (by their own when there is none).
bool Make(const std::string& folder, const CertificateOrder& order, const Credentials* issuer, Credentials* out) {
  out->key = EVP_EC_gen("P-256");
  out->cert = X509_new();
  if (!out->key || !out->cert) return false;
  static long serial = 1;
  ASN1_INTEGER_set(X509_get_serialNumber(out->cert), serial++);
  X509_set_version(out->cert, 2);
  X509_gmtime_adj(X509_getm_notBefore(out->cert), order.startsIn);
  X509_gmtime_adj(X509_getm_notAfter(out->cert), order.endsIn);
  X509_set_pubkey(out->cert, out->key);
  X509_NAME* name = X509_get_subject_name(out->cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(order.name), -1, -1, 0);
  X509* signer = issuer ? issuer->cert : out->cert;
  X509_set_issuer_name(out->cert, X509_get_subject_name(signer));
  bool made = AddExtension(out->cert, signer, "basicConstraints", order.authority ? "critical,CA:TRUE" : "CA:FALSE");
  if (order.altNames) made = made && AddExtension(out->cert, signer, "subjectAltName", order.altNames);
  made = made && X509_sign(out->cert, issuer ? issuer->key : out->key, EVP_sha256()) > 0;
  out->certFile = folder + "/" + order.name + ".pem";
  out->keyFile = folder + "/" + order.name + ".key";
  FILE* c = made ? std::fopen(out->certFile.c_str(), "w") : nullptr;
  FILE* k = made ? std::fopen(out->keyFile.c_str(), "w") : nullptr;
  made = made && c && k && PEM_write_X509(c, out->cert) == 1 &&
         PEM_write_PrivateKey(k, out->key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  if (c) std::fclose(c);
  if (k) std::fclose(k);
  return made;
}

// Serves each connection through the secure layer with the credentials it was given, answers every
// request with one reply, and keeps the server name each client sent.
class TlsPeer {
 public:
  TlsPeer(const Credentials& credentials, std::string reply) : fReply(std::move(reply)) {
    fContext = SSL_CTX_new(TLS_server_method());
    fReady = fContext && SSL_CTX_use_certificate(fContext, credentials.cert) == 1 &&
             SSL_CTX_use_PrivateKey(fContext, credentials.key) == 1;
    // Kept from the client's first message, before the certificate goes out: a client that then
    // refuses it has still told its name.
    if (fContext) {
      SSL_CTX_set_tlsext_servername_callback(fContext, NoteServerName);
      SSL_CTX_set_tlsext_servername_arg(fContext, this);
    }
    fListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    fReady = fReady && bind(fListener, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fListener, 8) == 0;
    socklen_t size = sizeof a;
    getsockname(fListener, reinterpret_cast<sockaddr*>(&a), &size);
    fPort = ntohs(a.sin_port);
    fThread = std::thread([this] { Serve(); });
  }
  ~TlsPeer() {
    fStop = true;
    fThread.join();
    close(fListener);
    SSL_CTX_free(fContext);
  }
  bool Ready() const { return fReady; }
  uint16_t Port() const { return fPort; }
  std::string ServerName() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fServerName;
  }
  int Served() const { return fServed; }

 private:
  static int NoteServerName(SSL* s, int*, void* self) {
    TlsPeer& peer = *static_cast<TlsPeer*>(self);
    std::lock_guard<std::mutex> lock(peer.fMutex);
    const char* name = SSL_get_servername(s, TLSEXT_NAMETYPE_host_name);
    peer.fServerName = name ? name : "";
    return SSL_TLSEXT_ERR_OK;
  }
  void Serve() {
    while (!fStop) {
      pollfd p{fListener, POLLIN, 0};
      if (poll(&p, 1, 50) != 1) continue;
      const int c = accept(fListener, nullptr, nullptr);
      if (c < 0) continue;
      // A client that stops answering must not hold the peer past the test.
      const timeval bound{5, 0};
      setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
      SSL* s = SSL_new(fContext);
      SSL_set_fd(s, c);
      if (SSL_accept(s) == 1) Answer(s);
      SSL_free(s);
      close(c);
    }
  }
  void Answer(SSL* s) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const int got = SSL_read(s, buffer, sizeof buffer);
      if (got <= 0) return;
      request.append(buffer, size_t(got));
    }
    if (SSL_write(s, fReply.data(), int(fReply.size())) == int(fReply.size())) ++fServed;
    SSL_shutdown(s);
  }

  std::string fReply;
  SSL_CTX* fContext = nullptr;
  bool fReady = false;
  int fListener = -1;
  uint16_t fPort = 0;
  std::atomic<bool> fStop{false};
  std::atomic<int> fServed{0};
  std::mutex fMutex;
  std::string fServerName;
  std::thread fThread;
};

// A proxy that takes one CONNECT at a time and joins it to the TLS peer whatever host it names, as
// a proxy that resolved the name would; it keeps the CONNECT lines.
class TunnelProxy {
 public:
  explicit TunnelProxy(uint16_t target) : fTarget(target) {
    fListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fListener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fListener, 8);
    socklen_t size = sizeof a;
    getsockname(fListener, reinterpret_cast<sockaddr*>(&a), &size);
    fPort = ntohs(a.sin_port);
    fThread = std::thread([this] { Serve(); });
  }
  ~TunnelProxy() {
    fStop = true;
    fThread.join();
    close(fListener);
  }
  uint16_t Port() const { return fPort; }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fLines;
  }

 private:
  void Serve() {
    while (!fStop) {
      pollfd p{fListener, POLLIN, 0};
      if (poll(&p, 1, 50) != 1) continue;
      const int c = accept(fListener, nullptr, nullptr);
      if (c < 0) continue;
      std::string head;
      char byte = 0;
      // Byte by byte, so that nothing after the head is taken from the tunnel.
      while (head.find("\r\n\r\n") == std::string::npos && Readable(c) && read(c, &byte, 1) == 1) head += byte;
      {
        std::lock_guard<std::mutex> lock(fMutex);
        fLines.push_back(head.substr(0, head.find("\r\n")));
      }
      const int t = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(fTarget);
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      const char established[] = "HTTP/1.1 200 Connection established\r\n\r\n";
      if (connect(t, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
          send(c, established, sizeof established - 1, MSG_NOSIGNAL) > 0)
        Join(c, t);
      close(t);
      close(c);
    }
  }
  static bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 5000) == 1;
  }
  // Carries bytes both ways until one side closes.
  static void Join(int a, int b) {
    char buffer[16384];
    for (;;) {
      pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
      if (poll(p, 2, 5000) <= 0) return;
      for (int i = 0; i < 2; ++i) {
        if (!p[i].revents) continue;
        const ssize_t got = read(p[i].fd, buffer, sizeof buffer);
        if (got <= 0 || send(p[1 - i].fd, buffer, size_t(got), MSG_NOSIGNAL) != got) return;
      }
    }
  }

  uint16_t fTarget;
  int fListener = -1;
  uint16_t fPort = 0;
  std::atomic<bool> fStop{false};
  std::mutex fMutex;
  std::vector<std::string> fLines;
  std::thread fThread;
};

class HttpsClientTest : public LanguageFixture {
 protected:
  void SetUp() override {
    LanguageFixture::SetUp();
    CurrentXmlState().proxy = HttpProxySettings{};
    CurrentXmlState().proxyRead = true;
    ASSERT_TRUE(Make(fFolder.Path(), {.name = "authority", .altNames = nullptr, .authority = true}, nullptr, &fAuthority));
    SetSecureSocketFiles({"", "", fAuthority.certFile});
  }
  void TearDown() override {
    SetSecureSocketFiles(SecureSocketFilesIn("."));
    LanguageFixture::TearDown();
  }
  struct Outcome {
    int32_t result = 0;
    std::string body, error;
  };
  Outcome Fetch(const std::string& address) {
    Outcome o;
    RunInProcess([&](LanguageTask*) {
      HTTP request(address, "", false, false, true);
      o.result = request.SendRequest(kHttpMethodGet, "");
      o.body = request.ResponseBody();
      o.error = request.ErrorText(o.result);
    });
    return o;
  }

  TempFolder fFolder;
  Credentials fAuthority;
};

const char kReply[] = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsecret";

TEST_F(HttpsClientTest, TakesACertificateMadeOutToTheHostNamedInTheAddress) {
  struct Case {
    const char* what;
    const char* altNames;
    const char* host;
    const char* serverName;  // what the peer was told
  };
  const Case kCases[] = {
      {"a host name", "DNS:localhost", "localhost", "localhost"},
      {"a host name in capitals", "DNS:localhost", "LocalHost", "localhost"},
      {"an address, checked as one and not sent as a name", "IP:127.0.0.1", "127.0.0.1", ""},
  };
  for (const Case& c : kCases) {
    Credentials server;
    ASSERT_TRUE(Make(fFolder.Path(), {.name = "server", .altNames = c.altNames}, &fAuthority, &server)) << c.what;
    TlsPeer peer(server, kReply);
    ASSERT_TRUE(peer.Ready()) << c.what;
    const Outcome o = Fetch("https://" + std::string(c.host) + ":" + std::to_string(peer.Port()) + "/service");
    EXPECT_EQ(o.result, kHttpDone) << c.what << ": " << o.error;
    EXPECT_EQ(o.body, "secret") << c.what;
    EXPECT_EQ(peer.ServerName(), c.serverName) << c.what;
  }
}

TEST_F(HttpsClientTest, RefusesACertificateItCannotTrustForTheHostAndSaysWhy) {
  Credentials stranger;
  ASSERT_TRUE(Make(fFolder.Path(), {.name = "stranger", .altNames = nullptr, .authority = true}, nullptr, &stranger));
  struct Case {
    const char* what;
    CertificateOrder order;
    const Credentials* issuer;
    const char* host;
    const char* why;
  };
  const Case kCases[] = {
      {"made out to another name", {.name = "other", .altNames = "DNS:elsewhere.test"}, &fAuthority, "localhost",
       "not made out to the host"},
      {"made out to a name, reached by address", {.name = "named", .altNames = "DNS:localhost"}, &fAuthority,
       "127.0.0.1", "not made out to the host"},
      {"past its end", {.name = "expired", .altNames = "DNS:localhost", .startsIn = -2 * kHour, .endsIn = -kHour},
       &fAuthority, "localhost", "expired"},
      {"signed by an authority nobody trusts", {.name = "foreign", .altNames = "DNS:localhost"}, &stranger, "localhost",
       "not accepted"},
      {"signed by itself", {.name = "self", .altNames = "DNS:localhost"}, nullptr, "localhost", "not accepted"},
  };
  for (const Case& c : kCases) {
    Credentials server;
    ASSERT_TRUE(Make(fFolder.Path(), c.order, c.issuer, &server)) << c.what;
    TlsPeer peer(server, kReply);
    ASSERT_TRUE(peer.Ready()) << c.what;
    const Outcome o = Fetch("https://" + std::string(c.host) + ":" + std::to_string(peer.Port()) + "/service");
    EXPECT_EQ(o.result, kSecureLayerFailed) << c.what;
    EXPECT_EQ(o.body, "") << c.what;
    EXPECT_EQ(peer.Served(), 0) << c.what << ": no request went to the peer";
    EXPECT_NE(o.error.find(c.host), std::string::npos) << c.what << ": the host is named: " << o.error;
    EXPECT_NE(o.error.find(c.why), std::string::npos) << c.what << ": " << o.error;
  }
}

TEST_F(HttpsClientTest, ChecksTheNameOfTheHostThroughAProxysTunnel) {
  struct Case {
    const char* what;
    const char* altNames;
    int32_t result;
  };
  const Case kCases[] = {
      {"made out to the host", "DNS:service.outside.test", kHttpDone},
      {"made out to the proxy's host", "DNS:localhost,IP:127.0.0.1", kSecureLayerFailed},
  };
  for (const Case& c : kCases) {
    Credentials server;
    ASSERT_TRUE(Make(fFolder.Path(), {.name = "server", .altNames = c.altNames}, &fAuthority, &server)) << c.what;
    TlsPeer peer(server, kReply);
    ASSERT_TRUE(peer.Ready()) << c.what;
    TunnelProxy proxy(peer.Port());
    CurrentXmlState().proxy.host = "127.0.0.1";
    CurrentXmlState().proxy.port = proxy.Port();
    const Outcome o = Fetch("https://service.outside.test:8443/service");
    ASSERT_EQ(proxy.Lines().size(), 1u) << c.what;
    EXPECT_EQ(proxy.Lines()[0], "CONNECT service.outside.test:8443 HTTP/1.0") << c.what;
    EXPECT_EQ(o.result, c.result) << c.what << ": " << o.error;
    EXPECT_EQ(peer.ServerName(), "service.outside.test") << c.what;
    if (c.result == kHttpDone) {
      EXPECT_EQ(o.body, "secret") << c.what;
    } else {
      EXPECT_NE(o.error.find("service.outside.test"), std::string::npos) << c.what << ": " << o.error;
      EXPECT_NE(o.error.find("not made out to the host"), std::string::npos) << c.what << ": " << o.error;
    }
  }
}

}  // namespace
