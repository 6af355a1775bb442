// SecureSockets: the secure layer of the TCP/IP component, through OpenSSL, and the switch of
// encrypted client/server connections. A server presents the certificate and key of its files; a
// client accepts a server only when its certificate is signed by one the client trusts (its trust
// file, else the system's) and names the address connected to. A client that names the host it
// connects to (a web-service client's https address) sends that name to the peer, accepts only a
// certificate for that name, and trusts the system's certificates as well as its trust file, since
// such hosts are seldom our own servers. No certificate or key is built in:
// they are read from the files set here (by default "cert.pem" and "key.pem" of the program's
// folder, the client trusting that "cert.pem").
#pragma once

#include <cstdint>
#include <string>

struct SecureSocketFiles {
  std::string certificate;
  std::string key;
  std::string trust;
};

// The three files of a folder: cert.pem, key.pem, and cert.pem again as the trusted certificate.
SecureSocketFiles SecureSocketFilesIn(const std::string& folder);
void SetSecureSocketFiles(const SecureSocketFiles& files);
const SecureSocketFiles& GetSecureSocketFiles();

// Encrypted client/server connections: a client opens its connections secure from the start, a
// server takes no other.
void SetClientServerEncryption(bool on);
bool ClientServerEncryption();

// A session of the secure layer over a connected socket, before its handshake; null when the files
// cannot be used. A client checks the certificate against the host name when one is given, else
// against the peer's address (host order).
struct ssl_st;
ssl_st* NewSecureSession(int fd, bool accepting, uint32_t peer, const std::string& hostName);
// Why a client's handshake failed, in words: the certificate's fault when it was not accepted.
std::string SecureSessionFault(ssl_st* session);
// The words of the last client handshake that failed on a connection; empty after one that worked.
const std::string& LastSecureLayerFault();
// A server session that presents the certificate and key of other files than the program's (the
// web server's, beside its database); null when they cannot be used.
ssl_st* NewSecureServerSession(int fd, const SecureSocketFiles& files);
bool SecureServerFilesUsable(const SecureSocketFiles& files);
void FreeSecureSession(ssl_st* session);
