// Design > Find in Design, chosen in a language process on the headless screen: the text typed in the
// dialog, the results window filled by its timer in a process of its own, and a double click on a
// method's result opening the method editor at the line that holds the text; an expression written in
// the formula editor, opened by the dialog's Formula button, searched as a whole expression.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/CompilerCommands.h"
#include "app/shell/UserModeWindow.h"
#include "design/methods/GlobalSearchWindow.h"
#include "design/methods/MethodEditor.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/ApplicationServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "tests/DialogClicks.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/VSystem.h"

namespace {

// Drives a search from the menu to its results while the test stands outside the program's
// processes. Methods writes small methods into the temporary structure, a spawned process chooses
// the menu item and stays in the dialog, and injected keys and clicks answer it. PassUntil runs
// scheduler passes between the steps so that the other processes advance, and Quiet tells when the
// injected input has been used up. Methods has to run before the search starts, and both tests
// work on the same global search settings.
class GlobalSearchCommandTest : public LanguageProcessFixture {
 protected:
  // The services found at the start are kept and installed again after Prepare, so the hook ends
  // as it began whatever Prepare puts there.
  static void SetUpTestSuite() {
    const ApplicationServices application = Installed<ApplicationServices>();
    shipped_syntax::Prepare();
    InstallHook<ApplicationServices>(application);
  }
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    // A fatal failure here skips the test body, so no test writes methods into a structure that
    // did not open; TearDown still runs.
    ASSERT_GT(structure.File(), 0);
    ClearModalDialogScreen();
    // The global points into this fixture object, which is why TearDown clears it before the
    // object goes away.
    gVSystem = &fSystem;
    SetAlertsAllowed(false);
  }
  void TearDown() override {
    ClearModalDialogScreen();
    gVSystem = nullptr;
    LanguageProcessFixture::TearDown();
  }

  // Each method becomes a code resource numbered from 1 in the order given, plus an entry in one
  // list resource. The name list is loaded last, once both are written. Tally comes second in both
  // tests and so has number 2, the one FindMethodEditor is asked for.
  void Methods(const std::vector<std::pair<std::string, std::vector<std::string>>>& methods) {
    std::vector<uint8_t> list(methods.size() * kMethodEntrySize, 0);
    for (size_t i = 0; i < methods.size(); ++i) {
      const int16_t number = int16_t(i + 1);
      const size_t at = i * kMethodEntrySize;
      // The name is a length byte followed by its characters, and the number sits at offset 32, so
      // a name has room for 31 characters. For Tally byte 0 is 5, bytes 1 to 5 hold the letters,
      // and the bytes up to the number stay 0 from the vector's fill.
      list[at] = uint8_t(methods[i].first.size());
      std::memcpy(&list[at + 1], methods[i].first.data(), list[at]);
      std::memcpy(&list[at + 32], &number, 2);
      const std::vector<uint8_t> code = AssembleMethod(methods[i].second);
      ASSERT_TRUE(WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), number, 0));
    }
    ASSERT_TRUE(WriteNewPseudoResource(list.data(), int32_t(list.size()), kMethodListType, 0, 0));
    LoadMethodNameList();
  }

  // Both places are checked because a key can still wait at the display or already be an event
  // nobody has taken; a step started then would mix with the one before.
  static bool Quiet() { return DisplayPendingInputCount() == 0 && !TbEventAvail(kTbEveryEvent, nullptr); }
  // Gives up after the limit instead of hanging. The condition is asked once more at the end, so
  // it is called twice on success and must give the same answer when repeated.
  static bool PassUntil(const std::function<bool()>& done, int seconds = 20) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    return done();
  }
  static VFormObject* Object(VDialQ9* dialog, const char* variable) {
    DialogContext* c = dialog ? dialog->GetContext() : nullptr;
    return c ? static_cast<VFormContext*>(c->form)->FindFormObjectByVariable(variable) : nullptr;
  }

  TemporaryStructure structure;
  VSystem fSystem;
};

// Tally holds the word in its second and third lines, yet one result is expected, at the first of
// them.
TEST_F(GlobalSearchCommandTest, TheDesignMenuFindsAWordAndADoubleClickOpensItsMethodAtTheLine) {
  Methods({{"Start", {"$x:=1"}}, {"Tally", {"$n:=0", "$total:=$n+1", "$n:=$total"}}});
  // The choice runs in a process of its own because it lasts as long as the dialog, which the test
  // has to answer meanwhile. The menu's number goes in the high 16 bits and the item's in the low
  // 16.
  const int16_t chooser =
      Spawn([](LanguageTask*) { DoUserMenuChoice((int32_t(kDesignMenuId) << 16) | kDesignGlobalSearchItem); });
  ASSERT_GT(chooser, 0);
  ASSERT_TRUE(PassUntil([] { return TbGetWindowList() != nullptr && Quiet(); })) << "the dialog shows";
  for (char c : std::string("total")) DisplayInjectKeyDown(uint8_t(c), 0);
  DisplayInjectKeyDown(13, 0x24);
  ASSERT_TRUE(PassUntil([&] { return !ProcessIsAlive(chooser); })) << "Return accepted the dialog";

  // The results window fills itself after the choosing process has ended, so it needs its own
  // wait. A line height above 0 is part of it because the row's rectangle is needed for the clicks
  // below.
  ASSERT_TRUE(PassUntil([] {
    SearchList_Dialog* d = OpenSearchListDialog();
    return d && d->IsOpen() && d->Run().Done() && d->List() && d->List()->lineHeight > 0 && Quiet();
  })) << "the results window ran the search";
  SearchList_Dialog* results = OpenSearchListDialog();
  ASSERT_EQ(results->Run().Results().size(), 1u);
  EXPECT_EQ(results->Run().Results()[0].text, "Tally");
  EXPECT_EQ(results->Run().Results()[0].line, 2);
  EXPECT_EQ(results->GetVariableText("v_Msg"), "1 found");
  HierList* list = results->List();
  UpdateHierListLines(list);
  ASSERT_EQ(list->lineCount, 1);

  TbRect row{};
  ASSERT_TRUE(GetHierListLineGeometry(list, 1, &row, nullptr));
  // No scheduler pass runs between the two clicks, so they arrive together as a double click.
  InjectClickInFrontWindow(row);
  InjectClickInFrontWindow(row);
  ASSERT_TRUE(PassUntil([] { return FindMethodEditor(2) != nullptr && Quiet(); })) << "the method opened";
  MethodEditor* editor = FindMethodEditor(2);
  ME_Document& document = editor->Document();
  EXPECT_EQ(document.LineOfOffset(document.Selection().start, false), 1) << "the second line, from 0";
  editor->Close(false);
  results->Cancel();
  EXPECT_TRUE(PassUntil([] { return OpenSearchListDialog() == nullptr && FindMethodEditor(2) == nullptr; }));
}

TEST_F(GlobalSearchCommandTest, TheFormulaButtonWritesTheExpressionToFind) {
  Methods({{"Start", {"$x:=1"}}, {"Tally", {"$n:=0", "$total:=$n+1", "$n:=$total"}}});
  // A reference, so the checks after the dialog read what it stored; the copy below puts the
  // shared settings back at the end.
  GlobalSearchSettings& settings = TheGlobalSearchSettings();
  const GlobalSearchSettings kept = settings;
  settings.kind = kSearchKindExpression;
  const int16_t chooser =
      Spawn([](LanguageTask*) { DoUserMenuChoice((int32_t(kDesignMenuId) << 16) | kDesignGlobalSearchItem); });
  ASSERT_GT(chooser, 0);
  ASSERT_TRUE(PassUntil([] { return TbGetWindowList() != nullptr && Quiet(); })) << "the dialog shows";
  // The search dialog's window is remembered because the formula editor is recognised only by
  // another window being in front, and its end by this one being in front again.
  TbWindowPtr search = TbGetWindowList();
  // Top, left, bottom and right within the dialog: the click depends on the button's place in the
  // dialog's layout, as the one on OK does further down.
  InjectClickInFrontWindow(TbRect{40, 250, 60, 340});  // Formula...
  ASSERT_TRUE(PassUntil([&] { return TbGetWindowList() != search && Quiet(); })) << "the formula editor shows";
  for (char c : std::string("$n+1")) DisplayInjectKeyDown(uint8_t(c), 0);
  DisplayInjectKeyDown(13, 0x24);
  ASSERT_TRUE(PassUntil([&] { return TbGetWindowList() == search && Quiet(); })) << "the formula accepted";
  InjectClickInFrontWindow(TbRect{168, 250, 188, 340});  // OK
  ASSERT_TRUE(PassUntil([&] { return !ProcessIsAlive(chooser); })) << "OK accepted the dialog";
  EXPECT_EQ(settings.text, "$n+1");
  EXPECT_TRUE(settings.wholeWord);
  EXPECT_EQ(settings.kind, kSearchKindExpression);
  ASSERT_TRUE(PassUntil([] {
    SearchList_Dialog* d = OpenSearchListDialog();
    return d && d->IsOpen() && d->Run().Done() && Quiet();
  })) << "the results window ran the search";
  OpenSearchListDialog()->Cancel();
  EXPECT_TRUE(PassUntil([] { return OpenSearchListDialog() == nullptr; }));
  settings = kept;
}

}  // namespace
