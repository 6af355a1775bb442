// The spelling commands and the quit command run by methods in a language process: the language
// switch answers OK as the spelling library takes the code; without a form being entered the spell
// check of the entry area does nothing; the quit command asks the program to quit, once.
#include "language/commands/tests/CommandFixture.h"

#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/text/tests/SpellingInTempFolder.h"

namespace {

using SpellingCommandsTest = CommandFixture;

TEST_F(SpellingCommandsTest, TheDictionaryCommandSwitchesTheLanguageAndSetsOK) {
  SpellingInTempFolder spelling;
  ASSERT_TRUE(spelling.loaded);
  struct Case {
    const char* call;
    const char* ok;
    int32_t language;  // the spelling language after it
  };
  const Case kCases[] = {
      {"%SET SPELLING DICTIONARY%(65536)", "1", 0x10000},  // French
      {"%SET SPELLING DICTIONARY%(74565)", "0", 0x10000},  // no such language: nothing changes
      {"%SET SPELLING DICTIONARY%", "0", 0x10000},         // no language given
      {"%SET SPELLING DICTIONARY%(131072)", "1", 0x20000},  // English
  };
  for (const Case& c : kCases) {
    const Outcome run = RunLines({"OK:=7", c.call, "vOK:=OK"}, {"vOK"});
    EXPECT_EQ(run.error, 0) << c.call;
    EXPECT_EQ(run.values.at("vOK"), c.ok) << c.call;
    EXPECT_EQ(SpellingLanguage(), c.language) << c.call;
  }
}

TEST_F(SpellingCommandsTest, TheSpellCheckOfTheEntryAreaDoesNothingWithoutAnEntry) {
  const Outcome run = RunLines({"%SPELL CHECK ENTRY AREA%", "vAfter:=1"}, {"vAfter"});
  EXPECT_EQ(run.error, 0);
  EXPECT_EQ(run.values.at("vAfter"), "1");
}

TEST_F(SpellingCommandsTest, TheQuitCommandAsksTheProgramToQuit) {
  SetProgramIsServer(false);
  ASSERT_FALSE(ApplicationQuitRequested());
  const Outcome run = RunLines({"%QUIT APPLICATION%", "%QUIT APPLICATION%", "vAfter:=1"}, {"vAfter"});
  EXPECT_EQ(run.error, 0);
  EXPECT_EQ(run.values.at("vAfter"), "1") << "the method goes on: the program's main loop quits";
  EXPECT_TRUE(ApplicationQuitRequested());
  CurrentSystemState().shell.quitRequested = false;
  SetProgramIsServer(true);
}

}  // namespace
