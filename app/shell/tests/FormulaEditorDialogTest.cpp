// The formula editor run by typed keys on the headless screen: OK stays unusable while a bracket is
// open and accepts once it is closed, the caller's tokens replaced only then; a cancel leaves them as
// they were; a formula given as text comes back normalised, by a method too (EDIT FORMULA).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "design/methods/FormulaEditor.h"
#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "design/methods/LineStream.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogProcess.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"

namespace {

class FormulaEditorDialog : public DialogProcessFixture {
 protected:
  static void Type(const char* text) {
    for (const char* p = text; *p; ++p) TbPostEvent(kTbKeyDown, uint8_t(*p));
  }
};

TEST_F(FormulaEditorDialog, OkWaitsForTheClosingParenthesis) {
  RunWithEvents([&] {
    TbHandle tokens = NewLineStream();
    ASSERT_NE(tokens, nullptr);
    Type("(1+2");
    Type("\r");  // refused: the parenthesis is open
    Type(")\r");
    EXPECT_TRUE(EditFormula(0, tokens, 3, true, kFormulaFileType, true));
    EXPECT_EQ(FormulaText(0, tokens), "(1+2)");
    EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog is gone";
    TbDisposeHandle(tokens);
  });
}

TEST_F(FormulaEditorDialog, ACancelLeavesTheCallersTokens) {
  RunWithEvents([&] {
    TbHandle tokens = ParseFormulaText(0, "1+1");
    ASSERT_NE(tokens, nullptr);
    const int32_t size = TbGetHandleSize(tokens);
    const std::string before(*tokens, size_t(size));
    Type("*5");
    TbPostEvent(kTbKeyDown, 0x1B);
    EXPECT_FALSE(EditFormula(0, tokens, 3, true, kFormulaFileType, true));
    ASSERT_EQ(TbGetHandleSize(tokens), size);
    EXPECT_EQ(std::string(*tokens, size_t(size)), before);
    TbDisposeHandle(tokens);
  });
}

TEST_F(FormulaEditorDialog, AnAssignmentIsRefusedOnlyWhereTheCallerSaysSo) {
  RunWithEvents([&] {
    for (const int32_t kind : {0, 3}) {
      TbHandle tokens = NewLineStream();
      Type("vA:=1\r");
      TbPostEvent(kTbKeyDown, 0x1B);  // ends the dialog that the Return left open
      const bool accepted = EditFormula(0, tokens, kind, true, kFormulaFileType, true);
      EXPECT_EQ(accepted, kind == 3) << kind;
      TbDisposeHandle(tokens);
      TbFlushEvents(kTbEveryEvent, 0);
    }
  });
}

TEST_F(FormulaEditorDialog, AFormulaTextComesBackNormalised) {
  RunWithEvents([&] {
    const char source[] = "( 1+2 )";
    TbHandle text = TbNewHandle(int32_t(sizeof source - 1));
    std::memcpy(*text, source, sizeof source - 1);
    Type("\r");
    EXPECT_TRUE(EditFormulaText(0, text));
    EXPECT_EQ(std::string(*text, size_t(TbGetHandleSize(text))), "(1+2)");
    TbDisposeHandle(text);
  });
}

class FormulaEditorCommand : public CommandFixture {
 protected:
  void SetUp() override {
    InitPseudoResources();
    shipped_syntax::Prepare();
    CreateLookManager();
    CommandFixture::SetUp();
    SetProgramIsServer(false);  // the editor is the client's; the server's command does nothing
    SetAlertsAllowed(false);
  }
  void TearDown() override {
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    CommandFixture::TearDown();
    DisposeLookManager();
  }
  Outcome RunWithKeys(const std::vector<std::string>& lines, const char* keys) {
    for (const char* p = keys; *p; ++p) TbPostEvent(kTbKeyDown, uint8_t(*p));
    Outcome outcome;
    const int16_t n = SpawnLines(lines, {"t", "got"}, outcome);
    EXPECT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    EXPECT_FALSE(ProcessIsAlive(n)) << "the method did not end";
    return outcome;
  }
};

TEST_F(FormulaEditorCommand, AMethodEditsAFormulaTextAndReadsOk) {
  const struct {
    const char* keys;
    const char* text;
    const char* ok;
  } cases[] = {
      // The formula's text is selected at the opening: what is typed replaces it.
      {"( 1+2 )*2\r", "(1+2)*2", "1"},  // accepted: the variable takes the normalised text
      {"(1+2\r\x1B", "( 1+2 )", "0"},    // refused by the open parenthesis, then cancelled: unchanged
  };
  for (const auto& c : cases) {
    const Outcome o = RunWithKeys({"t:=\"( 1+2 )\"", "%EDIT FORMULA%(t)", "got:=OK"}, c.keys);
    EXPECT_EQ(o.error, 0) << c.keys;
    EXPECT_EQ(o.values.at("t"), c.text) << c.keys;
    EXPECT_EQ(o.values.at("got"), c.ok) << c.keys;
  }
}

}  // namespace
