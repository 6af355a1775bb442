#include "app/network/SecureSockets.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <filesystem>

#include "app/network/NetworkState.h"

namespace {

void DropContexts() {
  NetworkState& s = TheNetworkState();
  SSL_CTX_free(s.serverContext);
  SSL_CTX_free(s.clientContext);
  s.serverContext = s.clientContext = nullptr;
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
  NetworkState& s = TheNetworkState();
  if (s.serverContext) return s.serverContext;
  return s.serverContext = MakeServerContext(s.files);
}

// The context of other files than the program's: kept while the same files are asked for.
SSL_CTX* ServerContextOf(const SecureSocketFiles& files) {
  NetworkState& s = TheNetworkState();
  SSL_CTX*& context = s.otherServerContext;
  SecureSocketFiles& made = s.otherServerFiles;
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
  const SecureSocketFiles& files = TheNetworkState().files;
  if (TheNetworkState().clientContext) return TheNetworkState().clientContext;
  SSL_CTX* c = SSL_CTX_new(TLS_client_method());
  if (!c) return nullptr;
  SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION);
  SSL_CTX_set_verify(c, SSL_VERIFY_PEER, nullptr);
  std::error_code ignored;
  const bool own = !files.trust.empty() && std::filesystem::is_regular_file(files.trust, ignored);
  if ((own ? SSL_CTX_load_verify_locations(c, files.trust.c_str(), nullptr) : SSL_CTX_set_default_verify_paths(c)) != 1) {
    SSL_CTX_free(c);
    ERR_clear_error();
    return nullptr;
  }
  return TheNetworkState().clientContext = c;
}

}  // namespace

SecureSocketFiles SecureSocketFilesIn(const std::string& folder) {
  const std::filesystem::path at(folder);
  return {(at / "cert.pem").string(), (at / "key.pem").string(), (at / "cert.pem").string()};
}

void SetSecureSocketFiles(const SecureSocketFiles& files) {
  TheNetworkState().files = files;
  DropContexts();
}

const SecureSocketFiles& GetSecureSocketFiles() { return TheNetworkState().files; }

void SetClientServerEncryption(bool on) { TheNetworkState().encryption = on; }
bool ClientServerEncryption() { return TheNetworkState().encryption; }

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
