// The entry actions that leave the data for the design environment (24: open it; 25: leave the
// application's run) ask the shell's table whether they may, in their command states and when a
// button runs them; without the shell they are disabled and do nothing.
#include <gtest/gtest.h>

#include "app/dataentry/EntryActions.h"
#include "app/dataentry/EntryShellServices.h"
#include "app/dataentry/RecordEntryContext.h"
#include "language/core/ClientRecordServices.h"

namespace {

bool gMay = false;
int gOpened = 0, gLeft = 0;

class EntryDesignActions : public ::testing::Test {
 protected:
  void SetUp() override {
    gMay = false;
    gOpened = gLeft = 0;
    fSaved = Installed<EntryShellServices>();
  }
  void TearDown() override { InstallHook<EntryShellServices>(fSaved); }
  static void InstallShell() {
    InstallHook<EntryShellServices>({.mayOpenDesign = [] { return gMay; },
                                     .openDesign = [] { return gMay && ++gOpened > 0; },
                                     .mayLeaveApplication = [] { return gMay; },
                                     .leaveApplication = [] { ++gLeft; }});
  }
  EntryShellServices fSaved{};
};

TEST_F(EntryDesignActions, TheyFollowWhatTheShellAllows) {
  InstallShell();
  RecordEntryContext context(1, kNewRecord, true);
  struct Case {
    bool may;
    uint8_t state;
    int opened, left;
  } const kCases[] = {{false, 0, 0, 0}, {true, 1, 1, 1}};
  for (const Case& c : kCases) {
    gMay = c.may;
    uint8_t states[kCommandStates];
    ComputeCommandStates(context, states);
    EXPECT_EQ(states[kEntryActionOpenDesign], c.state) << c.may;
    EXPECT_EQ(states[kEntryActionLeaveApplication], c.state) << c.may;
    EXPECT_EQ(context.RunEntryAction(kEntryActionOpenDesign), c.may);
    EXPECT_EQ(context.RunEntryAction(kEntryActionLeaveApplication), c.may);
    EXPECT_EQ(gOpened, c.opened) << c.may;
    EXPECT_EQ(gLeft, c.left) << c.may;
    EXPECT_FALSE(context.Done()) << "the entry itself goes on";
  }
}

TEST_F(EntryDesignActions, WithoutTheShellTheyAreDisabledAndDoNothing) {
  InstallHook<EntryShellServices>({});
  RecordEntryContext context(1, kNewRecord, true);
  uint8_t states[kCommandStates];
  ComputeCommandStates(context, states);
  EXPECT_EQ(states[kEntryActionOpenDesign], 0);
  EXPECT_EQ(states[kEntryActionLeaveApplication], 0);
  EXPECT_FALSE(context.RunEntryAction(kEntryActionOpenDesign));
  EXPECT_FALSE(context.RunEntryAction(kEntryActionLeaveApplication));
}

}  // namespace
