// The registry runs each folder's reset once, highest folder first, whatever order the folders registered in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/state/ProgramState.h"

namespace {

// Resets are plain function pointers that cannot capture, so they log their runs in this shared
// list.
std::vector<std::string>& Ran() {
  static std::vector<std::string> ran;
  return ran;
}

void ResetHost() { Ran().push_back("platform/host"); }
void ResetEngine() { Ran().push_back("server/engine"); }
void ResetValues() { Ran().push_back("toolbox/values"); }
void ResetUnknown() { Ran().push_back("elsewhere"); }
void ResetEngineAgain() { Ran().push_back("server/engine again"); }

TEST(ProgramStateTest, ResetsRunHighestFolderFirstAndOncePerFolder) {
  RegisterStateReset("toolbox/values", ResetValues);
  RegisterStateReset("elsewhere", ResetUnknown);
  RegisterStateReset("platform/host", ResetHost);
  RegisterStateReset("server/engine", ResetEngine);
  // Takes the place of ResetEngine, so only "server/engine again" may appear in the log.
  RegisterStateReset("server/engine", ResetEngineAgain);
  // The list outlives a test run, so a repeated run would otherwise compare against old entries
  // too.
  Ran().clear();
  ResetProgramState();
  const std::vector<std::string> expected = {"server/engine again", "toolbox/values", "platform/host", "elsewhere"};
  EXPECT_EQ(Ran(), expected);
  // Five registrations for four folders; a reset registered by other code linked into this test
  // would raise the count.
  ASSERT_EQ(RegisteredStateResetCount(), 4);
  EXPECT_STREQ(RegisteredStateResetFolder(0), "server/engine");
  // Valid indexes are 0 to 3, and the count itself is already past the end.
  EXPECT_EQ(RegisteredStateResetFolder(4), nullptr);
}

}  // namespace
