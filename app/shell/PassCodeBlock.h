// PassCodeBlock: the parameter block both programs hand the outside pass-code module's entry
// "PassMain" with each operation, and the operations each side asks. The block lives only in memory
// and holds pointers: it keeps the field order the module relies on, with pointers of the machine's
// own width. A module is a shared object each program finds by its fixed name beside its executable
// (the server's server/shell/PassCodeModule.h, the client's ClientPassCodeModule.h).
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

enum PassCodeClientOperation : int16_t {
  kPassCodeClientOpen = 101,
  kPassCodeClientClose = 102,
  kPassCodeStartLogin = 103,        // produces message A
  kPassCodeReleaseMessage = 104,    // the module's last message A is no longer needed
  kPassCodeTakeAnswer = 105,        // message B in, the next message A (or none) out
};

constexpr int32_t kPassCodeGroupNameBytes = 81;  // a length byte and up to 80 characters
