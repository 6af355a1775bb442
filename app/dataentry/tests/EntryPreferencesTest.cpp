// The entry action "preferences" (a button's automatic action, a menu item's standard action) opens
// the database settings dialog through the shell's table, and is handled with or without it.
#include <gtest/gtest.h>

#include "app/dataentry/EntryActions.h"
#include "app/dataentry/EntryShellServices.h"
#include "app/dataentry/RecordEntryContext.h"
#include "language/core/ClientRecordServices.h"

namespace {

int gOpened = 0;

class EntryPreferences : public ::testing::Test {
 protected:
  void SetUp() override {
    gOpened = 0;
    fSaved = Installed<EntryShellServices>();
  }
  void TearDown() override { InstallHook<EntryShellServices>(fSaved); }
  EntryShellServices fSaved{};
};

TEST_F(EntryPreferences, TheActionOpensTheSettingsDialogOnceAndTheEntryGoesOn) {
  InstallHook<EntryShellServices>({.showPreferences = [] {
    ++gOpened;
    return true;
  }});
  RecordEntryContext context(1, kNewRecord, true);
  EXPECT_TRUE(context.RunEntryAction(kEntryActionPreferences));
  EXPECT_EQ(gOpened, 1);
  EXPECT_FALSE(context.Done()) << "the entry is not ended by it";
}

TEST_F(EntryPreferences, WithoutTheShellTheActionIsHandledAndOpensNothing) {
  InstallHook<EntryShellServices>({});
  RecordEntryContext context(1, kNewRecord, true);
  EXPECT_TRUE(context.RunEntryAction(kEntryActionPreferences));
  EXPECT_EQ(gOpened, 0);
}

}  // namespace
