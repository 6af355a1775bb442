// SecureSocketLibrary: the program's one binding of the secure-socket library, the machine's TLS
// library (the one the network layer links): whether it is bound, its service object, its thirteen
// entries bound all or nothing, and the paths of the certificate and key files that the secure layer
// uses. The library file is a setting, SecureSocketLibrary of [Q9_Station] in "Q9.INI" (a bare name
// is found by the system's loader; a path must be absolute). The binding keeps no key or certificate,
// only the names of their files.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/VObject.h"

constexpr int32_t kSecureSocketEntryCount = 13;
constexpr int32_t kSecureSocketPathSize = 256;
constexpr char kSecureSocketLibrarySetting[] = "SecureSocketLibrary";
constexpr char kDefaultSecureSocketLibrary[] = "libssl.so.3";

// The entries in binding order, each with the library's routine that stands for it.
struct SecureSocketEntryName {
  const char* entry;
  const char* symbol;
};
extern const SecureSocketEntryName kSecureSocketEntries[kSecureSocketEntryCount];

// The service object made when every entry was bound; it holds the entries' addresses.
class Security : public VObject {
 public:
  explicit Security(void* const (&entries)[kSecureSocketEntryCount]);
  void* GetEntry(int32_t index) const;  // from 0, in binding order; null outside
  bool MakeAndFreeDigest() const;       // a digest context made and freed again: the entries work

 private:
  void* fEntries[kSecureSocketEntryCount];
};

// The library file that the setting names, else the default.
std::string SecureSocketLibraryFile();
// Loads the library file, binds its entries in order (a missing one frees the library again and binds
// nothing), initialises it and makes the service object. True when bound (also when it already was).
bool BindSecureSocketLibrary(const std::string& file);

bool IsSecureSocketLoaded();
Security* GetSecureSocketObject();
// Releases the library, deletes the object and frees the library; nothing when it is not bound.
void UnloadSecureSocketLibrary();

// "cert.pem" and "key.pem" of the folder (cut to 255 bytes); and all 512 bytes set to zero.
void SetSecureSocketPaths(const std::string& folder);
const char* GetSecureSocketCertificatePath();
const char* GetSecureSocketKeyPath();
void ClearSecureSocketPaths();

// The state's names.
extern bool& SecureSocketLoaded;
extern Security*& SecureSocketObject;
