// The engine object dialog run on its form from the program's resources through the call-back, as an
// engine object's edit operation opens it: what is chosen in it reaches the object only when accepted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "tests/LanguageProcess.h"
#include "toolbox/dialogs/VEngineObjectDialog.h"
#include "toolbox/streams/EngineObjectEditServices.h"
#include "toolbox/streams/VEngineObject.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VStrInMem.h"

namespace {

// The dialogs here are answered by keys posted to the event queue before they open, so the fixture
// empties that queue on both sides of a test: a key left over would answer the next dialog too
// early.
class EngineObjectDialogTest : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    DisplayClearInput();
    gVSystem = &fSystem;
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    TbFlushEvents(kTbEveryEvent, 0);
    // The global points into this fixture object, so it is cleared before the fixture is
    // destroyed.
    gVSystem = nullptr;
    DisplayClearInput();
    LanguageProcessFixture::TearDown();
  }
  VSystem fSystem;
};

// Picks a format from code once the dialog is open, as a click in "vFormats" would.
class PickingDialog : public VEngineObjectDialog {
 public:
  PickingDialog(VEngineObject& object, int32_t page, int32_t element) : VEngineObjectDialog(object), fPage(page), fElement(element) {}
  // Runs inside Open, before the posted key is acted on. What it sees is kept in members because
  // the test can look at it only once Open has returned. "vTab" is read before it is overwritten,
  // so tabs holds the page the dialog chose by itself.
  bool AfterOpen() override {
    VEngineObjectDialog::AfterOpen();
    opened = true;
    tabs = GetVariableFlag("vTab");
    SetVariableFlag("vTab", fPage);
    SetVariableFlag("vFormats", fElement);
    // Setting "vFormats" is followed by a click on the list, and "vFormat" is read only after that
    // click, so shownFormat is the text the dialog derived from the chosen element.
    ClickObject("vFormats", 1);
    shownFormat = GetVariableText("vFormat");
    return true;
  }
  bool opened = false;
  int32_t tabs = 0;
  std::string shownFormat;

 private:
  int32_t fPage, fElement;
};

// Goes through a Pascal string: byte 0 holds the length and the characters start at byte 1, hence
// 256 bytes for at most 255 characters. An empty format gives an empty string.
std::string FormatOf(const VEngineObject& object) {
  VStr<255> format;
  object.GetFormat(format);
  unsigned char text[256] = {0};
  format.ToPString(text, 255, kCharSetMac);
  return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

TEST_F(EngineObjectDialogTest, AnObjectWithNoFieldOpensOnTheFirstFieldOfTheFirstTable) {
  VEngineObject object(0, 0, false);
  VEngineObjectDialog dialog(object);
  EXPECT_EQ(dialog.GetTable(), 1);
  EXPECT_EQ(dialog.GetField(), 1);
  EXPECT_EQ(dialog.GetFormula(), nullptr);
}

TEST_F(EngineObjectDialogTest, ADateStyleChosenOnTheFormulaPageReachesTheObjectWhenAccepted) {
  // All the lists one after the other: 3 alpha, 4 number formats, then the date styles.
  struct Case { const char* keys; bool accepted; };
  // Return accepts the dialog and Escape cancels it. The same choice is made in both runs, so the
  // answer alone decides what the object holds afterwards.
  const Case kCases[] = {{"\r", true}, {"\x1B", false}};
  for (const Case& c : kCases) {
    RunWithEvents([&] {
      VEngineObject object(0, 0, false);
      // The field (2, 3) and the format "###" are set beforehand so that a cancelled dialog has
      // something to preserve, and an accepted one something to replace.
      object.SetFieldReference(2, 3);
      VStr<255> format;
      format.FromChars("###", 0, 3, kCharSetMac);
      object.SetFormat(format);
      // The key has to be queued before Open, which returns only when the dialog has been
      // answered.
      for (const char* k = c.keys; *k; ++k) TbPostEvent(kTbKeyDown, uint8_t(*k));
      // Element 3 + 4 + 3 = 10 is past the 3 alpha and 4 number formats, so it is the third date
      // style; this is why dateStyle and the object's date format are expected to be 3.
      PickingDialog dialog(object, 2, 3 + 4 + 3);
      EXPECT_EQ(dialog.Open(0, 1), c.accepted);
      EXPECT_TRUE(dialog.opened);
      EXPECT_EQ(dialog.tabs, 1) << "a field reference opens on the field page";
      EXPECT_EQ(dialog.shownFormat, "Long");
      EXPECT_EQ(dialog.GetChoice().dateStyle, 3);
      // Starting from -1 shows that the zeros expected below were really written by the call.
      int16_t table = -1, field = -1;
      object.GetFieldReference(&table, &field);
      if (c.accepted) {
        EXPECT_EQ(object.GetDateFormat(), 3);
        EXPECT_EQ(FormatOf(object), "") << "a style chosen by number leaves no format text";
        EXPECT_EQ(table, 0) << "accepted on the formula page, the object holds no field";
        EXPECT_EQ(field, 0);
      } else {
        EXPECT_EQ(object.GetDateFormat(), 0);
        EXPECT_EQ(FormatOf(object), "###");
        EXPECT_EQ(table, 2);
        EXPECT_EQ(field, 3);
      }
    });
  }
}

TEST_F(EngineObjectDialogTest, TheEditOperationOpensTheDialogTheProgramsInstall) {
  RunWithEvents([&] {
    const EngineObjectEditServices programs = Installed<EngineObjectEditServices>();
    EXPECT_EQ(programs.edit, &EditEngineObject) << "the programs' start-up installs the dialog";
    VEngineObject object(0, 0, false);
    // The installed services are saved above and put back before the second Edit, which needs the
    // dialog. The key is posted only after the refused call, so it is still waiting for the dialog
    // that does open.
    InstallHook<EngineObjectEditServices>(ServiceHook<EngineObjectEditServices>::kStandard);
    EXPECT_FALSE(object.Edit()) << "without the window framework nothing is edited";
    InstallHook<EngineObjectEditServices>(programs);
    TbPostEvent(kTbKeyDown, uint8_t('\r'));
    EXPECT_TRUE(object.Edit());
  });
}

// Runs the formula editor on each text once the dialog is open.
class FormulaDialog : public VEngineObjectDialog {
 public:
  using VEngineObjectDialog::VEngineObjectDialog;
  // Adds one entry to held and one to shown for each text, so the same index in texts, held and
  // shown speaks of the same attempt.
  bool AfterOpen() override {
    VEngineObjectDialog::AfterOpen();
    for (const char* text : texts) {
      SetVariableLongText("vFormula", text);
      ClickObject("bEdit", 1);
      held.push_back(GetFormula() != nullptr);
      shown.push_back(GetVariableLongText("vFormula"));
    }
    // Leaves the dialog on the formula page: the page shown at acceptance decides whether the
    // object takes the formula or a field, and this object started with field (1, 1).
    SetVariableFlag("vTab", 2);
    return true;
  }
  std::vector<const char*> texts;
  std::vector<bool> held;
  std::vector<std::string> shown;
};

TEST_F(EngineObjectDialogTest, AFormulaRefusedByTheEditorChangesNothingAndAnAcceptedOneIsTaken) {
  RunWithEvents([&] {
    VEngineObject object(0, 0, false);
    object.SetFieldReference(1, 1);
    TbPostEvent(kTbKeyDown, uint8_t('\r'));
    FormulaDialog dialog(object);
    // The order matters: the first refusal happens with no formula held, the second after "1 +2"
    // was taken, so the last entry shows that a refusal does not drop an earlier formula.
    dialog.texts = {"((", "1 +2", "(("};
    EXPECT_TRUE(dialog.Open(0, 1));
    // Stops here on a wrong count, since the indexed reads below would run past the end of the
    // vectors.
    ASSERT_EQ(dialog.held.size(), 3u);
    EXPECT_FALSE(dialog.held[0]);
    EXPECT_EQ(dialog.shown[0], "((");
    EXPECT_EQ(dialog.shown[1], "1+2") << "an accepted text is the editor's";
    EXPECT_TRUE(dialog.held[1]);
    EXPECT_TRUE(dialog.held[2]) << "a refused text keeps the formula taken before";
    EXPECT_EQ(dialog.shown[2], "((");
    EXPECT_NE(object.GetFormula(), nullptr) << "accepted on the formula page, the object takes the formula";
    // After acceptance the formula is found in the object and no longer in the dialog.
    EXPECT_EQ(dialog.GetFormula(), nullptr);
    int16_t table = -1, field = -1;
    object.GetFieldReference(&table, &field);
    EXPECT_EQ(table, 0);
    EXPECT_EQ(field, 0);
  });
}

}  // namespace
