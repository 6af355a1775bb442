// A pass-code module for the tests, module 77, for both programs. The server's side knows Ann (user 3)
// by the message "I am Ann" and Cy (user 4) by "I am Cy", answers "hello" by asking who it is, has
// the groups Readers (1) and Writers (2) (or as many as Q9_TEST_PASSCODE_GROUPS says, the others
// unreadable), puts Ann in Writers and Cy in Readers and gives Ann alone the design level. The
// client's side says "hello" and, asked who it is, names the user of Q9_TEST_PASSCODE_USER (Ann).
// The server's own process is the user Q9_TEST_PASSCODE_SERVER_USER gives, or nobody.
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/shell/PassCodeBlock.h"

namespace {

constexpr int16_t kModule = 77, kAnn = 3, kCy = 4, kReaders = 1, kWriters = 2, kRefused = 1;
constexpr char kHello[] = "hello", kWhoAreYou[] = "who are";

void PutName(void* buffer, const char* name) {
  auto* p = static_cast<unsigned char*>(buffer);
  p[0] = static_cast<unsigned char>(std::strlen(name));
  std::memcpy(p + 1, name, p[0]);
}

bool Says(const PassCodeBlock* block, const char* text) {
  const size_t length = std::strlen(text);
  return size_t(block->a) == length && std::memcmp(block->messageA, text, length) == 0;
}

int16_t Answer(PassCodeBlock* block) {
  const int16_t user = Says(block, "I am Ann") ? kAnn : Says(block, "I am Cy") ? kCy : 0;
  const bool hello = Says(block, kHello);
  auto* answer = static_cast<unsigned char*>(std::malloc(9));
  std::memcpy(answer, &user, 2);
  std::memcpy(answer + 2, user != 0 ? "welcome" : hello ? kWhoAreYou : "go away", 7);
  block->messageB = answer;
  block->b = 9;
  return user != 0 || hello ? 0 : kRefused;
}

// The client's message A, owned by the module until it is released.
int16_t Say(PassCodeBlock* block, const std::string& text) {
  auto* message = static_cast<char*>(std::malloc(text.size()));
  std::memcpy(message, text.data(), text.size());
  block->messageA = message;
  block->a = int16_t(text.size());
  return 0;
}

int16_t TakeAnswer(PassCodeBlock* block) {
  const bool asked = block->b == 7 && std::memcmp(block->messageB, kWhoAreYou, 7) == 0;
  block->messageA = nullptr;
  block->a = 0;
  if (!asked) return 0;
  const char* user = std::getenv("Q9_TEST_PASSCODE_USER");
  return Say(block, std::string("I am ") + (user ? user : "Ann"));
}

int16_t GroupCount() {
  const char* count = std::getenv("Q9_TEST_PASSCODE_GROUPS");
  return count ? int16_t(std::atoi(count)) : int16_t(2);
}

// The server's own process: the user of Q9_TEST_PASSCODE_SERVER_USER ("fail": an error), none without it.
int16_t ServerProcessUser(PassCodeBlock* block) {
  const char* user = std::getenv("Q9_TEST_PASSCODE_SERVER_USER");
  if (user && std::strcmp(user, "fail") == 0) return kRefused;
  block->a = user ? int16_t(std::atoi(user)) : int16_t(-1);
  return 0;
}

}  // namespace

extern "C" int16_t PassMain(PassCodeBlock* block) {
  switch (block->operation) {
    case kPassCodeOpen:
    case kPassCodeClientOpen: block->moduleId = kModule; return 0;
    case kPassCodeClose:
    case kPassCodeClientClose: return 0;
    case kPassCodeServerProcessUser: return ServerProcessUser(block);
    case kPassCodeUserInGroup:
      return (block->a == kAnn && block->b == kWriters) || (block->a == kCy && block->b == kReaders) ? 0 : kRefused;
    case kPassCodeGroupCount: block->a = GroupCount(); return 0;
    case kPassCodeGroupAt:
      if (block->a != 1 && block->a != 2) return kRefused;
      PutName(block->messageA, block->a == 1 ? "Readers" : "Writers");
      *static_cast<int16_t*>(block->messageB) = block->a;
      return 0;
    case kPassCodeDesignLevel: return block->a == kAnn ? 0 : kRefused;
    case kPassCodeAnswerMessage: return Answer(block);
    case kPassCodeReleaseAnswer: std::free(block->messageB); return 0;
    case kPassCodeStartLogin: return Say(block, kHello);
    case kPassCodeReleaseMessage: std::free(block->messageA); return 0;
    case kPassCodeTakeAnswer: return TakeAnswer(block);
    default: return kRefused;
  }
}
