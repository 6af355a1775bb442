// The system's state records: the globals the older code names are the records' members, and one
// reset puts back the first value of every running record while what the start-up set stays.
#include <gtest/gtest.h>

#include "toolbox/system/EventLog.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/SchedulerAccounting.h"
#include "toolbox/system/SchedulerState.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/WindowWrappers.h"

namespace {

// Addresses are compared, not values, so a global that is a mere copy of its record's member fails
// even while both hold the same number.
TEST(SystemState, TheGlobalsAreTheRecordsMembers) {
  SystemState& s = CurrentSystemState();
  // Untyped pointers let globals of different types share one table. Arrays such as FontSettings
  // stand without an ampersand because they decay to the address of their first element.
  struct Case { const char* name; const void* global; const void* member; };
  const Case kCases[] = {
      {"gVSystem", &gVSystem, &s.started.system},
      {"SystemKind", &SystemKind, &s.started.SystemKind},
      {"FontSettings", FontSettings, s.started.FontSettings},
      {"gLanguageState", &gLanguageState, &s.process.language},
      {"gCurrentTaskUser", &gCurrentTaskUser, &s.process.taskUser},
      {"CurrentPlugInNumber", &CurrentPlugInNumber, &s.process.CurrentPlugInNumber},
      {"gShellOptions", &gShellOptions, &s.shell.options},
      {"DatabaseOpenFlag", &DatabaseOpenFlag, &s.shell.DatabaseOpenFlag},
      {"WindowTitleSwitch", &WindowTitleSwitch, &s.shell.WindowTitleSwitch},
      {"NetworkActivityTable", NetworkActivityTable, s.network.NetworkActivityTable},
      {"gServerListener", &gServerListener, &s.network.serverListener},
      {"gWebListener", &gWebListener, &s.network.webListener},
      {"EventFetchInProgress", &EventFetchInProgress, &s.scheduler.EventFetchInProgress},
      {"gDebugLog", &gDebugLog, &s.scheduler.debugLog},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.global, c.member) << c.name;
}

// Each running value is first set to something other than what the reset must give, so a member
// the reset forgets shows up. The values of the start-up are read beforehand or, for FontSettings,
// written here, and must come through unchanged.
TEST(SystemState, AResetPutsBackTheRunningStateAndKeepsWhatTheStartUpSet) {
  VSystem* const system = gVSystem;
  const int32_t kind = SystemKind;
  const int16_t auxiliary = AuxiliaryResFile;
  FontSettings[2] = 12;
  gShellOptions.toolbarShown = 1;
  gShellAccess.debugger = 1;
  DatabaseOpenFlag = 1;
  DoubleByteSystem = 1;
  gShellFrameDragFlag = 1;
  RequestApplicationQuit();
  NetworkActivityTable[7] = 3;
  NetworkCallDepth = 2;
  gWebListener.process = 4;
  gServerListener.busy = 1;
  gServerCurrentFileRef = 9;
  // A local object: the reset takes the pointer to it out of gCurrentTaskUser before the test
  // returns and the object is gone.
  taskuser someone;
  gCurrentTaskUser = &someone;
  gLanguageState.fErrorWords[1] = 5;
  CurrentPlugInNumber = 3;
  EventFetchInProgress = true;
  SchedulerStatisticsSwitch = 1;
  gDebugLog.level = 2;
  SetAllEventsProcess(2);
  SetEventCallDepth(3);

  ResetSystemState();

  EXPECT_EQ(gShellOptions.toolbarShown, 0);
  EXPECT_EQ(gShellOptions.ownWindowProcs, 1) << "the options' first values, not zeros";
  EXPECT_EQ(gShellAccess.debugger, 0);
  EXPECT_EQ(DatabaseOpenFlag, 0);
  EXPECT_EQ(DoubleByteSystem, 0);
  EXPECT_EQ(gShellFrameDragFlag, 0);
  EXPECT_FALSE(ApplicationQuitRequested());
  EXPECT_EQ(NetworkActivityTable[7], 0u);
  EXPECT_EQ(NetworkCallDepth, 0);
  EXPECT_EQ(gWebListener.process, 0);
  EXPECT_EQ(gServerListener.busy, 0);
  EXPECT_EQ(gServerCurrentFileRef, 0);
  EXPECT_EQ(gCurrentTaskUser, nullptr);
  EXPECT_EQ(gLanguageState.fErrorWords[1], 0);
  EXPECT_EQ(CurrentPlugInNumber, 0);
  EXPECT_FALSE(EventFetchInProgress);
  EXPECT_EQ(SchedulerStatisticsSwitch, 0);
  EXPECT_EQ(gDebugLog.level, 0);
  EXPECT_EQ(GetAllEventsProcess(), 0);
  EXPECT_EQ(EventCallDepth(), 0);
  EXPECT_EQ(gVSystem, system) << "the started system stays";
  EXPECT_EQ(SystemKind, kind);
  EXPECT_EQ(AuxiliaryResFile, auxiliary);
  EXPECT_EQ(FontSettings[2], 12) << "the preferences read at start stay";
  // The reset leaves the font settings alone, so the test has to take its own value out for the
  // tests that follow.
  FontSettings[2] = 0;
}

TEST(SystemState, TheWindowTableOutlivesAResetAndItsDisposalEmptiesIt) {
  // Read before the table is created: it tells whether this test makes the table. Only then may it
  // dispose of it at the end, since a table that was there before belongs to someone else.
  const bool made = CurrentSystemState().windowTable.entries == nullptr;
  ASSERT_TRUE(CreateWindowTable());
  TbWindowRecord window{};
  RegisterWindow(kLayerDocument, &window, 1, false);
  SetNextWindowKind(kLayerFloating);

  ResetSystemState();

  // Positions count from 1 and the window just registered is at the end, so its index equals the
  // count: with one window, 1 and 1.
  EXPECT_EQ(FindWindowIndex(&window), WindowTableCount()) << "the windows processes draw in stay registered";
  EXPECT_EQ(GetNextWindowKind(), kLayerFloating);
  // The record is a local, so its entry must go before the test returns, whether or not the table
  // itself is disposed of.
  UnregisterWindow(&window);
  SetNextWindowKind(0);
  if (made) {
    DisposeWindowTable();
    EXPECT_EQ(WindowTableCount(), 0);
    EXPECT_EQ(CurrentSystemState().windowTable.entries, nullptr);
  }
}

}  // namespace
