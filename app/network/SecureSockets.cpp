/*
 * Builds OpenSSL contexts from the certificate files and opens sessions on sockets that are
 * already connected. Contexts are made on first need and cached in the shared network state, one
 * for each role. A new session takes its context, gets its client or server state, and is returned
 * with the handshake still to be run by the caller. Setting new files drops the program's own
 * contexts, so the next session reads those files.
 */
#include "app/network/SecureSockets.h"

#include <arpa/inet.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <filesystem>

#include "app/network/NetworkState.h"

namespace {

// OpenSSL counts references, so sessions already open keep their context alive after this. The
// context of other files stays, as it is matched by its own paths.
void DropContexts() {
  NetworkState& s = TheNetworkState();
  SSL_CTX_free(s.serverContext);
  SSL_CTX_free(s.clientContext);
  SSL_CTX_free(s.namedClientContext);
  s.serverContext = s.clientContext = s.namedClientContext = nullptr;
}

SSL_CTX* MakeServerContext(const SecureSocketFiles& files) {
  SSL_CTX* c = SSL_CTX_new(TLS_server_method());
  if (!c) return nullptr;
  SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION);
  if (SSL_CTX_use_certificate_chain_file(c, files.certificate.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(c, files.key.c_str(), SSL_FILETYPE_PEM) != 1 || SSL_CTX_check_private_key(c) != 1) {
    SSL_CTX_free(c);
    // Errors left in the thread's queue would be taken for those of a later session's call.
    ERR_clear_error();
    return nullptr;
  }
  return c;
}

SSL_CTX* ServerContext() {
  NetworkState& s = TheNetworkState();
  if (s.serverContext) return s.serverContext;
  // A failure stores null, so the next call tries the files again.
  return s.serverContext = MakeServerContext(s.files);
}

// The context of other files than the program's: kept while the same files are asked for.
SSL_CTX* ServerContextOf(const SecureSocketFiles& files) {
  NetworkState& s = TheNetworkState();
  SSL_CTX*& context = s.otherServerContext;
  SecureSocketFiles& made = s.otherServerFiles;
  // Files are matched by path, and the trust file plays no part because a server context does not
  // load it. One context is kept, so alternating between two sets of files builds it anew each
  // time.
  if (context && made.certificate == files.certificate && made.key == files.key) return context;
  SSL_CTX_free(context);
  context = MakeServerContext(files);
  made = files;
  return context;
}

SSL* NewSession(SSL_CTX* context, int fd) {
  // Lets callers pass on a context that could not be made and check only the session.
  if (!context) return nullptr;
  SSL* s = SSL_new(context);
  if (s && SSL_set_fd(s, fd) != 1) {
    SSL_free(s);
    return nullptr;
  }
  return s;
}

// A client trusts its trust file when there is one; a client of named hosts trusts the system's
// certificates too, a client-server connection only when it has no trust file.
SSL_CTX* MakeClientContext(const SecureSocketFiles& files, bool named) {
  SSL_CTX* c = SSL_CTX_new(TLS_client_method());
  if (!c) return nullptr;
  SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION);
  SSL_CTX_set_verify(c, SSL_VERIFY_PEER, nullptr);
  std::error_code ignored;
  // The error code keeps a failed look at the path from throwing; such a path counts as no trust
  // file.
  const bool own = !files.trust.empty() && std::filesystem::is_regular_file(files.trust, ignored);
  const bool system = named || !own;
  if ((own && SSL_CTX_load_verify_locations(c, files.trust.c_str(), nullptr) != 1) ||
      (system && SSL_CTX_set_default_verify_paths(c) != 1)) {
    SSL_CTX_free(c);
    ERR_clear_error();
    return nullptr;
  }
  return c;
}

SSL_CTX* ClientContext(bool named) {
  NetworkState& s = TheNetworkState();
  // The two kinds of client can trust different certificates, so each has its own context.
  SSL_CTX*& context = named ? s.namedClientContext : s.clientContext;
  if (!context) context = MakeClientContext(s.files, named);
  return context;
}

// The certificate must name the host, or the address when no host is named. A host written as an
// address is checked as one and not sent as the server's name, which names hosts only.
bool ExpectPeer(SSL* s, uint32_t peer, const std::string& hostName) {
  in_addr literal{};
  if (hostName.empty() || inet_pton(AF_INET, hostName.c_str(), &literal) == 1) {
    const uint32_t at = hostName.empty() ? peer : ntohl(literal.s_addr);
    // The address goes in network byte order: 0x7F000001 becomes 127, 0, 0, 1.
    const unsigned char ip[4] = {uint8_t(at >> 24), uint8_t(at >> 16), uint8_t(at >> 8), uint8_t(at)};
    return X509_VERIFY_PARAM_set1_ip(SSL_get0_param(s), ip, sizeof ip) == 1;
  }
  // A wildcard must stand for a whole label: "*" is accepted as the first label, "www*" is not.
  SSL_set_hostflags(s, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  return SSL_set_tlsext_host_name(s, hostName.c_str()) == 1 && SSL_set1_host(s, hostName.c_str()) == 1;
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

ssl_st* NewSecureSession(int fd, bool accepting, uint32_t peer, const std::string& hostName) {
  SSL* s = NewSession(accepting ? ServerContext() : ClientContext(!hostName.empty()), fd);
  if (!s) return nullptr;
  if (accepting) {
    SSL_set_accept_state(s);
    return s;
  }
  // The expected name or address must be set before the handshake, which checks the certificate
  // against it.
  if (!ExpectPeer(s, peer, hostName)) {
    SSL_free(s);
    ERR_clear_error();
    return nullptr;
  }
  SSL_set_connect_state(s);
  return s;
}

std::string SecureSessionFault(ssl_st* session) {
  // Must be asked before the session is freed. The verdict is also X509_V_OK when the peer
  // presented no certificate, so that case ends in the general text below.
  const long verdict = SSL_get_verify_result(session);
  if (verdict == X509_V_ERR_HOSTNAME_MISMATCH || verdict == X509_V_ERR_IP_ADDRESS_MISMATCH)
    return "the certificate is not made out to the host";
  if (verdict != X509_V_OK) return std::string("the certificate is not accepted: ") + X509_verify_cert_error_string(verdict);
  return "the secure handshake did not complete";
}

ssl_st* NewSecureServerSession(int fd, const SecureSocketFiles& files) {
  SSL* s = NewSession(ServerContextOf(files), fd);
  if (s) SSL_set_accept_state(s);
  return s;
}

// Tests by building the context, which stays cached for a session that follows with the same
// files.
bool SecureServerFilesUsable(const SecureSocketFiles& files) { return ServerContextOf(files) != nullptr; }

const std::string& LastSecureLayerFault() { return TheNetworkState().secureFault; }

// Frees the session but leaves the socket open, since SSL_set_fd does not hand over its ownership;
// the caller closes it.
void FreeSecureSession(ssl_st* session) { SSL_free(session); }
