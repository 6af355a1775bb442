// Encrypted client/server connections on a real server: the test makes a self-signed certificate
// for the loopback address and its key in a temporary folder; a client that trusts it works through
// the secure layer; a client without the secure layer is refused at once with its own error, and
// one that trusts another certificate does not connect; the server serves the next client as before;
// a client whose server has gone fails its next request without the program ending.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>

#include "app/network/SecureSockets.h"
#include "server/requests/tests/TestServer.h"

namespace {

// A key and a certificate for 127.0.0.1 signed with it, written as cert.pem and key.pem.
bool MakeSelfSignedCertificate(const std::string& folder) {
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* cert = X509_new();
  bool made = key && cert;
  if (made) {
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("q9 test"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    for (const char* ext : {"subjectAltName", "basicConstraints"}) {
      const char* value = std::string(ext) == "subjectAltName" ? "IP:127.0.0.1" : "critical,CA:TRUE";
      X509_EXTENSION* e = X509V3_EXT_conf(nullptr, &context, ext, value);
      made = made && e && X509_add_ext(cert, e, -1) == 1;
      X509_EXTENSION_free(e);
    }
    made = made && X509_sign(cert, key, EVP_sha256()) > 0;
  }
  FILE* c = made ? std::fopen((folder + "/cert.pem").c_str(), "w") : nullptr;
  FILE* k = made ? std::fopen((folder + "/key.pem").c_str(), "w") : nullptr;
  made = made && c && k && PEM_write_X509(c, cert) == 1 && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  if (c) std::fclose(c);
  if (k) std::fclose(k);
  X509_free(cert);
  EVP_PKEY_free(key);
  return made;
}

// The server's certificate and key are made in its own folder, where the clients find the
// certificate: nothing of it is set in the test's program before the server starts.
void PrepareSecureServer(const std::string& folder) {
  if (!MakeSelfSignedCertificate(folder)) _exit(6);
  SetSecureSocketFiles(SecureSocketFilesIn(folder));
  SetClientServerEncryption(true);
}

bool Secure(TestClient& c) {
  NetParamBlock b;
  b.operation = kNetIsSecure;
  b.connection = c.connection.connection;
  return NetComponentCall(&b, c.connection.component) == 0 && b.optionValue == 1;
}

TEST(SecureConnection, OnlyClientsThroughTheSecureLayerAreServed) {
  TempFolder otherFiles;
  ASSERT_TRUE(MakeSelfSignedCertificate(otherFiles.Path()));
  TestServer server({.prepareIn = PrepareSecureServer});
  ASSERT_TRUE(server.started);
  const TempFolder& serverFiles = server.folder;

  SetSecureSocketFiles({"", "", serverFiles / "cert.pem"});
  SetClientServerEncryption(true);
  {
    TestClient client;
    ASSERT_EQ(client.Open(server), 0);
    EXPECT_TRUE(Secure(client));
    EXPECT_EQ(client.connection.sessionKey, 0u) << "the secure layer carries the data as they are";
    ASSERT_EQ(client.Session("Designer"), 0);
    const int32_t n = client.Create(1, std::string(5000, 's'));
    ASSERT_GE(n, 0);
    EXPECT_EQ(client.Load(1, n).Contents(), std::string(5000, 's'));
  }

  SetClientServerEncryption(false);
  {
    TestClient plain;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(plain.Open(server), kEncryptionRequired);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "refused, not left waiting";
  }

  SetClientServerEncryption(true);
  SetSecureSocketFiles({"", "", otherFiles / "cert.pem"});
  {
    TestClient untrusting;
    EXPECT_EQ(untrusting.Open(server), kSecureLayerFailed) << "a server whose certificate the client does not trust";
  }

  SetSecureSocketFiles({"", "", serverFiles / "cert.pem"});
  {
    TestClient again;
    ASSERT_EQ(again.Open(server), 0);
    EXPECT_EQ(again.Session("Designer"), 0) << "the server still serves";
  }
  // A peer gone while the secure layer writes: the write fails, the program goes on.
  TestClient late;
  ASSERT_EQ(late.Open(server), 0);
  ASSERT_EQ(late.Session("Designer"), 0);
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_EQ(late.Send(kRequestSaveNewRecord, Fields().W(1).Packed(std::string(4 << 20, 'x'))).status, kConnectionFailed);
  SetClientServerEncryption(false);
}

}  // namespace
