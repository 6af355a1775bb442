// ProgramInstance: one copy of the client runs per user and display. The first copy holds an advisory
// lock on a file of the user's own folder (the kernel lets it go when the process dies, so a stale file of a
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
// The lock's and the socket's name for a display ($WAYLAND_DISPLAY, else $DISPLAY): ":0" and ":0.0"
// name one display; what a file name must not hold becomes '_'; no display is "none".
std::string InstanceNameForDisplay(const std::string& name, std::string display);
// The folder of the user's copies: runtime ($XDG_RUNTIME_DIR) when it is the user's alone, else
// "q9-<uid>" in temporary, made with mode 0700; false, with the reason, when that one is a link,
// another's or open to others.
bool UserInstanceFolder(const std::string& runtime, const std::string& temporary, std::string* folder,
                        std::string* failure);
// The program's start on a desktop: true when another copy of the same user runs on the same
// display, which took the document (and came to the front); this copy then ends before it opens any
// window. False for the first copy, which listens from then on (a failure that leaves it running
// alone in *failure).
bool ActivateRunningInstance(const std::string& name, const std::string& document, InstanceDocumentProc onDocument,
                             std::string* failure);
// The first copy lets go of the socket and the lock (at the program's end).
void ReleaseProgramInstance();
