// The environment of the language core's tests: only what the language core needs (see
// LanguageCoreTestSetup.h), so that the test program links the language core's library and what it
// declares, and nothing above.
#include <gtest/gtest.h>

#include "language/core/tests/LanguageCoreTestSetup.h"
#include "tests/ProgramStateReset.h"

namespace {

class LanguageCoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { StartLanguageCoreForTests(); }
  void TearDown() override { StopLanguageCoreForTests(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LanguageCoreEnvironment);
const bool kResetAfterEachTest = ResetProgramStateAfterEachTest();

}  // namespace
