#include "app/network/SecureSockets.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <filesystem>

namespace {

SecureSocketFiles gFiles = SecureSocketFilesIn(".");
bool gEncryption = false;
// Made again when the files change.
SSL_CTX* gServerContext = nullptr;
SSL_CTX* gClientContext = nullptr;

void DropContexts() {
  SSL_CTX_free(gServerContext);
  SSL_CTX_free(gClientContext);
  gServerContext = gClientContext = nullptr;
}

SSL_CTX* MakeServerContext(const SecureSocketFiles& files) {
  SSL_CTX* c = SSL_CTX_new(TLS_server_method());
  if (!c) return nullptr;
  SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION);
  if (SSL_CTX_use_certificate_chain_file(c, files.certificate.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(c, files.key.c_str(), SSL_FILETYPE_PEM) != 1 || SSL_CTX_check_private_key(c) != 1) {
    SSL_CTX_free(c);
    ERR_clear_error();
    return nullptr;
  }
  return c;
}

SSL_CTX* ServerContext() {
  if (gServerContext) return gServerContext;
  return gServerContext = MakeServerContext(gFiles);
}

// The context of other files than the program's: kept while the same files are asked for.
SSL_CTX* ServerContextOf(const SecureSocketFiles& files) {
  static SSL_CTX* context = nullptr;
  static SecureSocketFiles made;
  if (context && made.certificate == files.certificate && made.key == files.key) return context;
  SSL_CTX_free(context);
  context = MakeServerContext(files);
  made = files;
  return context;
}

SSL* NewSession(SSL_CTX* context, int fd) {
  if (!context) return nullptr;
  SSL* s = SSL_new(context);
  if (s && SSL_set_fd(s, fd) != 1) {
    SSL_free(s);
    return nullptr;
  }
  return s;
}

SSL_CTX* ClientContext() {
  if (gClientContext) return gClientContext;
  SSL_CTX* c = SSL_CTX_new(TLS_client_method());
  if (!c) return nullptr;
  SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION);
  SSL_CTX_set_verify(c, SSL_VERIFY_PEER, nullptr);
  std::error_code ignored;
  const bool own = !gFiles.trust.empty() && std::filesystem::is_regular_file(gFiles.trust, ignored);
  if ((own ? SSL_CTX_load_verify_locations(c, gFiles.trust.c_str(), nullptr) : SSL_CTX_set_default_verify_paths(c)) != 1) {
    SSL_CTX_free(c);
    ERR_clear_error();
    return nullptr;
  }
  return gClientContext = c;
}

}  // namespace

SecureSocketFiles SecureSocketFilesIn(const std::string& folder) {
  const std::filesystem::path at(folder);
  return {(at / "cert.pem").string(), (at / "key.pem").string(), (at / "cert.pem").string()};
}

void SetSecureSocketFiles(const SecureSocketFiles& files) {
  gFiles = files;
  DropContexts();
}

const SecureSocketFiles& GetSecureSocketFiles() { return gFiles; }

void SetClientServerEncryption(bool on) { gEncryption = on; }
bool ClientServerEncryption() { return gEncryption; }

ssl_st* NewSecureSession(int fd, bool accepting, uint32_t peer) {
  SSL* s = NewSession(accepting ? ServerContext() : ClientContext(), fd);
  if (!s) return nullptr;
  if (accepting) {
    SSL_set_accept_state(s);
  } else {
    // The certificate must name the address connected to.
    const unsigned char ip[4] = {uint8_t(peer >> 24), uint8_t(peer >> 16), uint8_t(peer >> 8), uint8_t(peer)};
    X509_VERIFY_PARAM_set1_ip(SSL_get0_param(s), ip, sizeof ip);
    SSL_set_connect_state(s);
  }
  return s;
}

ssl_st* NewSecureServerSession(int fd, const SecureSocketFiles& files) {
  SSL* s = NewSession(ServerContextOf(files), fd);
  if (s) SSL_set_accept_state(s);
  return s;
}

bool SecureServerFilesUsable(const SecureSocketFiles& files) { return ServerContextOf(files) != nullptr; }

void FreeSecureSession(ssl_st* session) { SSL_free(session); }
