// SecureSocketLibrary: the library is opened by the system's loader and each entry found by the
// name of the routine that stands for it there. Its release frees only the calling thread's share
// of the library, never the library's global state, since the network layer goes on using it.
#include "toolbox/streams/SecureSocketLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "platform/host/HostStationSettings.h"
#include "toolbox/streams/StreamsState.h"

namespace {

SecureSocketState& State() { return CurrentStreamsState().secureSockets; }

// Positions in kSecureSocketEntries; reordering that table means changing these too, or the casts
// below would call the wrong routine.
enum : int32_t { kInitialize = 0, kRelease = 1, kNewDigest = 6, kFreeDigest = 7 };

// Clearing the whole buffer and copying at most 255 bytes keeps the last byte zero, so even a cut
// path is terminated.
void CopyPath(char (&destination)[kSecureSocketPathSize], const std::string& path) {
  std::memset(destination, 0, sizeof destination);
  std::memcpy(destination, path.data(), std::min(path.size(), sizeof destination - 1));
}

// A bare name for the loader's search, or an absolute path; never a path relative to wherever the
// program was started.
bool AcceptableLibraryFile(const std::string& file) {
  // "libssl.so.3" and "/opt/tls/libssl.so" are accepted; "lib/libssl.so" has a slash but does not
  // start with one, so it is refused.
  if (file.empty()) return false;
  return file.find('/') == std::string::npos || file[0] == '/';
}

}  // namespace

const SecureSocketEntryName kSecureSocketEntries[kSecureSocketEntryCount] = {
    {"SLInitialize", "OPENSSL_init_ssl"},  {"SLRelease", "OPENSSL_thread_stop"},
    {"SLCTRSAKey", "EVP_PKEY_new"},        {"SLDTRSAKey", "EVP_PKEY_free"},
    {"SLCTx509CSR", "X509_REQ_new"},       {"SLDTx509CSR", "X509_REQ_free"},
    {"SLCTDigest", "EVP_MD_CTX_new"},      {"SLDTDigest", "EVP_MD_CTX_free"},
    {"SLCTSSLSocket", "SSL_new"},          {"SLDTSSLSocket", "SSL_free"},
    {"SLCTx509", "X509_new"},              {"SLDTx509", "X509_free"},
    {"SLCTSSLSocketFromSock", "SSL_set_fd"},
};

// Bound while static initialisers run, which works because the state record behind them is
// constant-initialised.
bool& SecureSocketLoaded = CurrentStreamsState().secureSockets.loaded;
Security*& SecureSocketObject = CurrentStreamsState().secureSockets.object;

Security::Security(void* const (&entries)[kSecureSocketEntryCount]) {
  std::memcpy(fEntries, entries, sizeof fEntries);
}

void* Security::GetEntry(int32_t index) const {
  return index >= 0 && index < kSecureSocketEntryCount ? fEntries[index] : nullptr;
}

bool Security::MakeAndFreeDigest() const {
  auto make = reinterpret_cast<void* (*)()>(fEntries[kNewDigest]);
  auto free = reinterpret_cast<void (*)(void*)>(fEntries[kFreeDigest]);
  void* digest = make();
  if (!digest) return false;
  free(digest);
  return true;
}

std::string SecureSocketLibraryFile() {
  return ReadStationText(kSecureSocketLibrarySetting, kDefaultSecureSocketLibrary);
}

// Once a library is bound, the file name is ignored and the first binding stays. The state is
// written only after every step has succeeded, so a failed attempt leaves it as it was and a later
// call can try again.
bool BindSecureSocketLibrary(const std::string& file) {
  SecureSocketState& s = State();
  if (s.loaded) return true;
  if (!AcceptableLibraryFile(file)) return false;
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return false;
  void* entries[kSecureSocketEntryCount] = {};
  for (int32_t i = 0; i < kSecureSocketEntryCount; ++i) {
    // The EVP and X509 names belong to libcrypto; dlsym also searches the dependencies of the
    // library it is given, so the one handle serves for them all.
    entries[i] = dlsym(module, kSecureSocketEntries[i].symbol);
    if (!entries[i]) {
      dlclose(module);
      return false;
    }
  }
  auto initialize = reinterpret_cast<int (*)(uint64_t, const void*)>(entries[kInitialize]);
  // OPENSSL_init_ssl answers 1 on success.
  if (initialize(0, nullptr) != 1) {
    dlclose(module);
    return false;
  }
  s.module = module;
  s.object = new Security(entries);
  s.loaded = true;
  return true;
}

bool IsSecureSocketLoaded() { return State().loaded; }

// Null before a binding and after the unload, which deletes the object; the pointer must not be
// kept across an unload.
Security* GetSecureSocketObject() { return State().object; }

void UnloadSecureSocketLibrary() {
  SecureSocketState& s = State();
  if (!s.loaded) return;
  if (s.object) {
    // The order matters: the release routine is reached through the object and lives in the
    // library, so it runs before the object is deleted and the library closed.
    reinterpret_cast<void (*)()>(s.object->GetEntry(kRelease))();
    delete s.object;
    s.object = nullptr;
  }
  if (s.module) dlclose(s.module);
  s.module = nullptr;
  s.loaded = false;
}

// "/etc/q9" and "/etc/q9/" both give "/etc/q9/cert.pem"; an empty folder leaves the bare file
// names.
void SetSecureSocketPaths(const std::string& folder) {
  std::string base = folder;
  if (!base.empty() && base.back() != '/') base += '/';
  CopyPath(State().certificatePath, base + "cert.pem");
  CopyPath(State().keyPath, base + "key.pem");
}

const char* GetSecureSocketCertificatePath() { return State().certificatePath; }
const char* GetSecureSocketKeyPath() { return State().keyPath; }

void ClearSecureSocketPaths() {
  std::memset(State().certificatePath, 0, sizeof State().certificatePath);
  std::memset(State().keyPath, 0, sizeof State().keyPath);
}
