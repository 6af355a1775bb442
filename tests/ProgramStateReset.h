// ProgramStateReset: a test program's tests start from the same program state, whatever ran before
// them in the same process: after every test, each folder's state record goes back to its started
// state through ResetProgramState(). Added once by the program's test environment.
#pragma once

#include <gtest/gtest.h>

#include "platform/state/ProgramState.h"

class ProgramStateReset : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo&) override { ResetProgramState(); }
};

// Appends the listener to the test program's listeners; for the initialiser of a file's constant.
inline bool ResetProgramStateAfterEachTest() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramStateReset);
  return true;
}

// What a test program's start sets in the folders' records (alerts declined, the server's form of the
// pseudo-resources) goes with the reset after each test: the listener sets it again before each one.
class ProgramSettingsEachTest : public ::testing::EmptyTestEventListener {
 public:
  explicit ProgramSettingsEachTest(void (*apply)()) : fApply(apply) {}
  void OnTestStart(const ::testing::TestInfo&) override { fApply(); }

 private:
  void (*fApply)();
};

// Appends the listener with `apply`; for the initialiser of a file's constant.
inline bool ApplyProgramSettingsBeforeEachTest(void (*apply)()) {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProgramSettingsEachTest(apply));
  return true;
}
