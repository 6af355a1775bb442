// PassCodeBlock: the parameter block the server hands the outside pass-code module's entry "PassMain"
// with each operation, and the operations it asks. The block lives only in memory and holds pointers:
// it keeps the field order the module relies on, with pointers of the machine's own width. A module
// is a shared object the server finds by its fixed name beside its executable (PassCodeModule.h).
#pragma once

#include <cstdint>

struct PassCodeBlock {
  int16_t operation = 0;
  int16_t a = 0;         // message A's length, or a user or group identifier, or a count
  int16_t b = 0;         // message B's length, or a group identifier
  int16_t unused = 0;
  int16_t moduleId = 0;  // the module's answer to the opening
  int16_t unusedToo = 0;
  void* messageA = nullptr;  // or a name buffer
  void* messageB = nullptr;  // or an identifier's out-pointer
};

using PassMainEntry = int16_t (*)(PassCodeBlock* block);

enum PassCodeServerOperation : int16_t {
  kPassCodeOpen = 1,
  kPassCodeClose = 2,
  kPassCodeServerProcessUser = 3,
  kPassCodeUserInGroup = 4,
  kPassCodeGroupCount = 5,
  kPassCodeGroupAt = 6,
  kPassCodeDesignLevel = 7,
  kPassCodeAnswerMessage = 8,
  kPassCodeReleaseAnswer = 9,
};

constexpr int32_t kPassCodeGroupNameBytes = 81;  // a length byte and up to 80 characters
