// A plug-in area of a dialog's form bound by its name to the default area call-back: the dialog of the
// toolbox's class makes the area's panel when the form opens, the panel gets the area's events (its init
// first, a click on it, its close last) and is deleted with the form; a number that the area call-backs
// did not give out for that dialog binds nothing, whether it comes through the call-back or is stored in
// the variable directly. The dialogs run in a language process on the headless screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/tests/FormBytes.h"
#include "language/callback/EngineCallBack.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/DialogClicks.h"
#include "tests/DialogProcess.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/dialogs/AreaCallbacks.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogSelectorCodes.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/views/VPlugIn.h"

namespace {

constexpr int16_t kChartForm = 1230;
constexpr TbRect kArea{10, 10, 110, 210};
constexpr TbRect kOK{120, 10, 140, 70};

FormBytes ChartForm() {
  FormBytes f(true);
  f.Head(1)
      .Active(kActivePluginArea, kArea.top, kArea.left, kArea.bottom, kArea.right, "vChart", "")
      .Active(2, kOK.top, kOK.left, kOK.bottom, kOK.right, "bOK", "OK", 0, 0, 0x30, kActionAccept)
      .End();
  return f;
}

struct PanelLog {
  std::vector<int16_t> events;
  int deleted = 0;
};

class RecordingPanel : public VPlugIn {
 public:
  RecordingPanel(VObject* dialog, AreaCallData* data, PanelLog* log) : VPlugIn(dialog, data->name, data), fLog(log) {}
  ~RecordingPanel() override { ++fLog->deleted; }
  void HandleAreaEvent(AreaCallData& data) override {
    fLog->events.push_back(data.event->what);
    VPlugIn::HandleAreaEvent(data);
  }

 private:
  PanelLog* fLog;
};

// Binds its area by name and clicks it, then its OK button, once open.
class ChartDialog : public VDialQ9 {
 public:
  // A log kept outside hears of panels the dialog's destruction deletes.
  explicit ChartDialog(PanelLog* external = nullptr) : VDialQ9(nullptr, "Chart", true), fLog(external ? external : &log) {}
  bool BindAreas() override {
    BindAreaCallback("vChart");
    token = GetVariableLong("vChart#");
    return true;
  }
  VPlugIn* CreateAreaView(const std::string& name, AreaCallData* data) override {
    asked.push_back(name);
    return new RecordingPanel(this, data, fLog);
  }
  bool AfterOpen() override {
    panelsWhileOpen = GetPlugIns().size();
    PostDialogClick(GetContext(), (kArea.top + kArea.bottom) / 2, (kArea.left + kArea.right) / 2);
    PostDialogClick(GetContext(), (kOK.top + kOK.bottom) / 2, (kOK.left + kOK.right) / 2);
    return true;
  }
  int32_t token = 0;
  std::vector<std::string> asked;
  size_t panelsWhileOpen = 0;
  PanelLog log;

 private:
  PanelLog* fLog;
};

// Stores numbers of its own making where a binding goes, then accepts.
class ForgedChartDialog : public ChartDialog {
 public:
  explicit ForgedChartDialog(DialogContext* other) : fOther(other) {}
  bool BindAreas() override {
    EngineBlock block;
    block.first = reinterpret_cast<intptr_t>(GetContext());
    std::strcpy(reinterpret_cast<char*>(block.secondText), "vChart");
    block.fifth = 12345;
    DispatchEngineCallBack(-kSelDialogBindArea, &block);
    madeUpRefused = block.error == kBadParameterBlock && GetVariableLong("vChart#") == 0;
    // A token given out for another dialog, written straight into the variable.
    SetVariableLong("vChart#", RegisterAreaCallback(nullptr, fOther));
    return true;
  }
  bool madeUpRefused = false;

 private:
  DialogContext* fOther;
};

class BoundPluginAreaTest : public DialogProcessFixture {
 protected:
  void SetUp() override {
    DialogProcessFixture::SetUp();
    fFile = CreateOpenResFile(fFolder / "dialogs.rsrc");
    ASSERT_NE(fFile, -1);
    const FormBytes form = ChartForm();
    TbHandle data = TbNewHandle(int32_t(form.bytes.size()));
    std::memcpy(*data, form.bytes.data(), form.bytes.size());
    TbUseResFile(fFile);
    TbAddResource(data, TbFourCC("FOQ9"), kChartForm, reinterpret_cast<const unsigned char*>("\x05" "Chart"));
  }
  void TearDown() override {
    TbCloseResFile(fFile);
    DialogProcessFixture::TearDown();
  }

  TempFolder fFolder;
  int16_t fFile = -1;
};

TEST_F(BoundPluginAreaTest, TheDialogMakesTheAreasPanelWhichGetsItsEventsAndGoesWithTheForm) {
  RunWithEvents([&] {
    ChartDialog dialog;
    EXPECT_TRUE(dialog.Open(0, 1));
    EXPECT_NE(dialog.token, 0) << "the variable holds the binding's token";
    EXPECT_EQ(dialog.asked, std::vector<std::string>{"vChart"});
    EXPECT_EQ(dialog.panelsWhileOpen, 1u) << "the panel is among the dialog's own once the form is open";
    std::string seen;
    for (int16_t e : dialog.log.events) seen += std::to_string(e) + " ";
    ASSERT_FALSE(dialog.log.events.empty());
    EXPECT_EQ(dialog.log.events.front(), kAreaInitEvent) << seen;
    EXPECT_NE(std::find(dialog.log.events.begin(), dialog.log.events.end(), kAreaMouseDownEvent), dialog.log.events.end())
        << "the click on the area reaches its panel: " << seen;
    EXPECT_EQ(dialog.log.events.back(), kAreaCloseEvent) << seen;
    EXPECT_EQ(dialog.log.deleted, 1) << "the close deletes the panel";
    EXPECT_TRUE(dialog.GetPlugIns().empty());
  });
}

TEST_F(BoundPluginAreaTest, ANumberTheAreaCallBacksDidNotGiveThatDialogBindsNothing) {
  RunWithEvents([&] {
    DialogContext* other = NewDialogContext(true);
    {
      ForgedChartDialog dialog(other);
      EXPECT_TRUE(dialog.Open(0, 1)) << "the dialog runs with its area left unbound";
      EXPECT_TRUE(dialog.madeUpRefused) << "221 refuses a number no binding gave out, and stores nothing";
      EXPECT_TRUE(dialog.asked.empty()) << "no view was asked for";
      EXPECT_TRUE(dialog.log.events.empty());
    }
    DiscardDialogContext(other);
  });
}

TEST_F(BoundPluginAreaTest, ADialogDeletedWhileItsFormIsOpenTakesItsPanelWithIt) {
  RunWithEvents([&] {
    PanelLog log;
    auto* dialog = new ChartDialog(&log);
    ASSERT_TRUE(dialog->BindAreas());
    ASSERT_NE(OpenDialog("Chart", nullptr, kDialogModal, 5, false, dialog->GetContext(), false), nullptr);
    ASSERT_EQ(dialog->GetPlugIns().size(), 1u) << "the form's opening made the panel";
    delete dialog;
    EXPECT_EQ(log.deleted, 1) << "the panel went with the dialog";
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), kAreaCloseEvent), 0)
        << "the form closing after the dialog no longer calls its area call-back";
  });
}

}  // namespace
