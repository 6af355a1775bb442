// ProgramInstance: one copy of the client runs per program folder. The first copy holds an advisory
// lock on a file of the folder (the kernel lets it go when the process dies, so a stale file of a
// dead copy is simply taken over) and listens on a local socket beside it, mode 0600, that only
// the same user may use. A copy started after it hands the document it was given to the first
// over that socket and ends.
#pragma once

#include <cstdint>
#include <string>

// Bytes on the socket: a 32-bit little-endian length, then the document's path (empty: none);
// the first copy answers one byte once it has taken the path.
constexpr uint32_t kInstanceDocumentLimit = 4096;
constexpr uint8_t kInstanceDocumentTaken = 1;

enum class InstanceRole {
  kFirst,       // this copy holds the lock and listens
  kHandedOver,  // another copy runs and took the document
  kUnchecked,   // the folder takes no lock file (read-only, say): the copy runs alone
};

// Called in the first copy, at its wait point, with each document a later copy hands over.
using InstanceDocumentProc = void (*)(const std::string& document);

// The lock file and the socket are "<name>.lock" and "<name>.socket" in folder. A second copy waits
// at most timeoutMilliseconds for the first to take the document; when the first does not answer,
// the second is kHandedOver all the same (it must not run beside a living first copy), with the
// reason in *failure.
InstanceRole TakeProgramInstance(const std::string& folder, const std::string& name, const std::string& document,
                                 InstanceDocumentProc onDocument, int timeoutMilliseconds, std::string* failure);
// The program's start on a desktop: true when another copy runs in the program's folder, which took
// the document (and came to the front); this copy then ends before it opens any window. False for
// the first copy, which listens from then on (a failure that leaves it running alone in *failure).
bool ActivateRunningInstance(const std::string& name, const std::string& document, InstanceDocumentProc onDocument,
                             std::string* failure);
// The first copy lets go of the socket and the lock (at the program's end).
void ReleaseProgramInstance();
