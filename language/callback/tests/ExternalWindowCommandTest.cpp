// OPEN EXTERNAL WINDOW from a method: the plug-in's area in a window of the method's process,
// answered by the window's id, which CLOSE PROCESS WINDOW then closes; an unknown area or an empty
// rectangle opens nothing and answers 0. A negative kind asks for a close box, but for the kinds
// that never have one.
#include <gtest/gtest.h>

#include <string>

#include "language/callback/CallBackHooks.h"
#include "language/callback/PluginCalls.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginWindows.h"
#include "language/commands/CommandsHooks.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/LanguageCoreHooks.h"
#include "language/core/tests/LanguageFixture.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/PluginTable.h"

namespace {

using AreaEventsProc = int32_t (*)(int16_t* kinds, TbPoint* points);

class ExternalWindowCommand : public LanguageFixture {
 protected:
  void SetUp() override {
    SetAlertsAllowed(false);
    InitPseudoResources();
    InstallLanguageCoreHooks();
    InstallCommandsHooks();
    InstallCallBackHooks();
    shipped_syntax::Prepare();
    LanguageFixture::SetUp();
    PluginEntry e{};
    e.resFile = -1;
    e.active = 1;
    e.number = 15001;
    HMODULE library = LoadLibraryA(Q9_TEST_PLUGINS "AreaPlugin.so");  // released by the unloading
    ASSERT_NE(library, nullptr);
    e.library = library;
    e.entry = GetProcAddress(library, "Q9Pack");
    const int16_t plugin = AddPluginEntry(e);
    ASSERT_TRUE(AddPluginCommand(20000, plugin, 1, reinterpret_cast<const unsigned char*>("\x06%Chart")));
  }
  void TearDown() override {
    // The plug-in keeps the events it was given; they are taken so that the next test starts clean.
    if (HMODULE library = LoadLibraryA(Q9_TEST_PLUGINS "AreaPlugin.so")) {
      int16_t kinds[64];
      TbPoint points[64];
      while (reinterpret_cast<AreaEventsProc>(GetProcAddress(library, "AreaEvents"))(kinds, points) > 0) {
      }
      FreeLibrary(library);
    }
    UnloadPlugins();
    ResetPluginWindows();
    LanguageFixture::TearDown();
  }
};

TEST_F(ExternalWindowCommand, TheAreasWindowIsAnsweredByItsIdAndClosedByIt) {
  struct Case {
    const char* kind;
    bool closeBox;
  } const kCases[] = {{"8", false}, {"-8", false}, {"-4", false}, {"-1", false}, {"-5", true}, {"-32", true}};
  for (const Case& c : kCases) {
    static bool hasCloseBox;
    static int32_t windows;
    AddMethod(1, "Open", {std::string("<>id:=#309(120;100;420;300;") + c.kind + ";\"Chart\";\"%Chart\")"});
    AddMethod(2, "Close", {"#154(<>id)", "<>open:=1"});
    Outcome opened;
    RunInProcess([&](LanguageTask*) {
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x04Open"), &started);
      opened.error = PendingRuntimeError();
      opened.values["id"] = Read("<>id");
      TbWindowPtr w = TbWindowFromMessage(uint32_t(std::stol(opened.values["id"])));
      windows = PluginWindowCount();
      hasCloseBox = w && w->goAwayFlag != 0;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x05" "Close"), &started);
      opened.values["after"] = std::to_string(PluginWindowCount());
    });
    EXPECT_EQ(opened.error, 0) << c.kind;
    EXPECT_NE(opened.values["id"], "0") << c.kind;
    EXPECT_EQ(windows, 1) << c.kind;
    EXPECT_EQ(hasCloseBox, c.closeBox) << c.kind;
    EXPECT_EQ(opened.values["after"], "0") << c.kind << ": closed by its id";
  }
}

TEST_F(ExternalWindowCommand, AnUnknownAreaOrAnEmptyRectangleOpensNothing) {
  for (const char* line : {"<>id:=#309(120;100;420;300;8;\"Chart\";\"%None\")",
                           "<>id:=#309(120;100;120;300;8;\"Chart\";\"%Chart\")",
                           "<>id:=#309(120;100;420;300;8;\"Chart\";\"\")"}) {
    AddMethod(1, "Open", {"<>id:=-1", line});
    const Outcome o = Run("Open", {"<>id"});
    EXPECT_EQ(o.error, 0) << line;
    EXPECT_EQ(o.values.at("<>id"), "0") << line;
    EXPECT_EQ(PluginWindowCount(), 0) << line;
  }
}

// CALL COMPONENT reads its three parameters and answers what the component answers: none of a
// database's components takes a selector, whatever the name and the selector's length.
TEST_F(ExternalWindowCommand, ACallOfAComponentAnswersThatNoneTakesTheSelector) {
  for (const char* line : {"<>r:=#699(\"Charts\";\"draw\";5)", "<>r:=#699(\"\";\"ab\";0)",
                           "<>r:=#699(\"Charts\";\"a longer selector\";-3)"}) {
    AddMethod(1, "Call", {"<>r:=7", line});
    const Outcome o = Run("Call", {"<>r"});
    EXPECT_EQ(o.error, 0) << line;
    EXPECT_EQ(o.values.at("<>r"), "-1") << line;
  }
}

}  // namespace
