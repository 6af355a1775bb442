// A pass-code module for the tests, module 77: it knows Ann (user 3) by the message "I am Ann", has the
// groups Readers (1) and Writers (2), puts Ann in Writers and gives her the design level.
#include <cstdlib>
#include <cstring>

#include "server/shell/PassCodeBlock.h"

namespace {

constexpr int16_t kModule = 77, kAnn = 3, kWriters = 2, kRefused = 1;

void PutName(void* buffer, const char* name) {
  auto* p = static_cast<unsigned char*>(buffer);
  p[0] = static_cast<unsigned char>(std::strlen(name));
  std::memcpy(p + 1, name, p[0]);
}

int16_t Answer(PassCodeBlock* block) {
  const bool ann = block->a == 8 && std::memcmp(block->messageA, "I am Ann", 8) == 0;
  auto* answer = static_cast<unsigned char*>(std::malloc(9));
  const int16_t user = ann ? kAnn : 0;
  std::memcpy(answer, &user, 2);
  std::memcpy(answer + 2, ann ? "welcome" : "who are", 7);
  block->messageB = answer;
  block->b = 9;
  return ann ? 0 : kRefused;
}

}  // namespace

extern "C" int16_t PassMain(PassCodeBlock* block) {
  switch (block->operation) {
    case kPassCodeOpen: block->moduleId = kModule; return 0;
    case kPassCodeClose: return 0;
    case kPassCodeServerProcessUser: block->a = -1; return 0;
    case kPassCodeUserInGroup: return block->a == kAnn && block->b == kWriters ? 0 : kRefused;
    case kPassCodeGroupCount: block->a = 2; return 0;
    case kPassCodeGroupAt:
      if (block->a != 1 && block->a != 2) return kRefused;
      PutName(block->messageA, block->a == 1 ? "Readers" : "Writers");
      *static_cast<int16_t*>(block->messageB) = block->a;
      return 0;
    case kPassCodeDesignLevel: return block->a == kAnn ? 0 : kRefused;
    case kPassCodeAnswerMessage: return Answer(block);
    case kPassCodeReleaseAnswer: std::free(block->messageB); return 0;
    default: return kRefused;
  }
}
