// The stand-alone picture editor a plug-in opens through the call-back entry (402): its form's
// operations on the picture (paste, resize scaled or not, clear, copy), the picture kept when the
// user answers yes on closing, nothing handed back when the user declines, and its resize dialog's
// answers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "design/toolkit/IconEditorData.h"
#include "design/toolkit/PictureEditorDialogs.h"
#include "language/callback/EngineCallBack.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "tests/DialogProcess.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VValue.h"

namespace {

constexpr uint8_t kReturn = 13, kReturnCode = 0x24, kEscape = 27, kEscapeCode = 0x35;

// A language picture (its PICT and the zero tail) of a filled rectangle of the size.
TbHandle PictureOfSize(int32_t width, int32_t height) {
  VPictureRecorder recorder(nullptr, 0, 0, width, height, true);
  recorder.SetLineRGB(0);
  recorder.FrameRectCoords(0, 0, width, height);
  std::unique_ptr<VPicture> picture(recorder.EndRecordingAsPicture());
  return picture && picture->GetPicture() ? PictureValueToHandle(*picture->GetPicture()) : nullptr;
}

// The size of a language picture, 0 by 0 for none.
std::pair<int32_t, int32_t> SizeOf(TbHandle handle) {
  if (!handle) return {0, 0};
  std::unique_ptr<VValue> value(PictureValueFromHandle(handle, TbGetHandleSize(handle), false, false));
  auto* image = dynamic_cast<VImageData*>(value.get());
  if (!image) return {-1, -1};
  value.release();
  VPicture picture(image);
  return {picture.GetWidth(), picture.GetHeight()};
}

// Runs steps once the editor is open, then closes it with the cancel key as the user does, and
// answers the question with a second key.
class ScriptedEditor : public VDU_NewPictureEditor {
 public:
  ScriptedEditor(TbHandle picture, std::function<void(ScriptedEditor&)> steps, bool keep)
      : VDU_NewPictureEditor(nullptr, kPictureEditorKindPict, picture, "Logo"), fSteps(std::move(steps)),
        fKeep(keep) {}
  bool AfterOpen() override {
    VDU_NewPictureEditor::AfterOpen();
    SetTimer(1, 0);
    return true;
  }
  void Click(const char* name) { ObjectClicked(name, 1); }
  void TimerFired(int16_t) override {
    SetTimer(0, 0);
    if (fDone) return;
    fDone = true;
    fSteps(*this);
    DisplayInjectKeyDown(kEscape, kEscapeCode);
    DisplayInjectKeyDown(fKeep ? kReturn : kEscape, fKeep ? kReturnCode : kEscapeCode);
  }

 private:
  std::function<void(ScriptedEditor&)> fSteps;
  bool fKeep;
  bool fDone = false;
};

class PictureEditorTest : public DialogProcessFixture {
 protected:
  void SetUp() override {
    DialogProcessFixture::SetUp();
    SetAlertsAllowed(true);
  }
  void TearDown() override {
    SetAlertsAllowed(false);
    DialogProcessFixture::TearDown();
  }
};

TEST_F(PictureEditorTest, TheOperationsChangeThePictureKeptWhenTheUserSaysYes) {
  struct Case {
    const char* what;
    std::function<void(ScriptedEditor&)> steps;
    bool keep;
    std::pair<int32_t, int32_t> result;
  };
  const Case kCases[] = {
      {"kept as given", [](ScriptedEditor&) {}, true, {40, 30}},
      {"resized with scaling", [](ScriptedEditor& e) { EXPECT_TRUE(e.ResizePicture(80, 50, true)); }, true, {80, 50}},
      {"its canvas cut", [](ScriptedEditor& e) { EXPECT_TRUE(e.ResizePicture(20, 10, false)); }, true, {20, 10}},
      {"a size out of range changes nothing",
       [](ScriptedEditor& e) { EXPECT_FALSE(e.ResizePicture(0, 10, true)); }, true, {40, 30}},
      {"a picture pasted floats over it, which keeps its size",
       [](ScriptedEditor& e) {
         TbHandle other = PictureOfSize(12, 7);
         ASSERT_NE(other, nullptr);
         TbZeroScrap();
         TbPutScrap(TbGetHandleSize(other) - 6, TbFourCC("PICT"), *other);
         TbDisposeHandle(other);
         e.Click("bPaste");
         EXPECT_NE(e.GetData()->GetSelection(), nullptr);
       },
       true, {40, 30}},
      {"copied whole and pasted back",
       [](ScriptedEditor& e) {
         TbZeroScrap();
         e.Click("bCopy");
         EXPECT_GT(TbGetScrap(nullptr, TbFourCC("PICT"), nullptr), 0);
       },
       true, {40, 30}},
      {"cleared to white", [](ScriptedEditor& e) { e.Click("bClear"); }, true, {40, 30}},
      {"declined", [](ScriptedEditor& e) { e.ResizePicture(80, 50, true); }, false, {0, 0}},
  };
  for (const Case& c : kCases) {
    TbHandle given = PictureOfSize(40, 30);
    ASSERT_NE(given, nullptr);
    TbHandle result = nullptr;
    RunWithEvents([&] {
      ScriptedEditor editor(given, c.steps, c.keep);
      editor.Open(0, 1);
      result = editor.TakeResult();
    });
    EXPECT_EQ(SizeOf(result), c.result) << c.what;
    EXPECT_NE(result, given) << c.what << ": the caller's picture is never handed back as the result";
    EXPECT_EQ(SizeOf(given), std::make_pair(40, 30)) << c.what << ": the caller's picture is untouched";
    if (result) TbDisposeHandle(result);
    TbDisposeHandle(given);
  }
}

// Through the entry: the editor opens under the title and, closed with the question declined (no
// alert can be answered here), hands back nothing; another kind of picture opens no editor and
// hands back the picture given.
TEST_F(PictureEditorTest, TheCallBacksEditorHandsBackNothingWhenTheChangesAreNotKept) {
  SetAlertsAllowed(false);
  TbHandle given = PictureOfSize(40, 30);
  ASSERT_NE(given, nullptr);
  EngineBlock declined, otherKind;
  RunWithEvents([&] {
    DisplayInjectKeyDown(kEscape, kEscapeCode);
    declined.handle = reinterpret_cast<intptr_t>(given);
    declined.fourth = int32_t(kPictureEditorKindPict);
    std::memcpy(declined.text, "\x04Logo", 5);
    DispatchEngineCallBack(kSelOpenPictureEditor, &declined);
    otherKind.handle = reinterpret_cast<intptr_t>(given);
    otherKind.fourth = int32_t(TbFourCC("VPIC"));
    DispatchEngineCallBack(kSelOpenPictureEditor, &otherKind);
  });
  EXPECT_EQ(declined.error, 0);
  EXPECT_EQ(declined.first, 0) << "declined: nothing";
  EXPECT_EQ(otherKind.error, 0);
  EXPECT_EQ(otherKind.first, reinterpret_cast<intptr_t>(given));
  TbDisposeHandle(given);
}

// The resize dialog: the size typed and the scale switch as they were when OK was clicked.
class FilledResize : public VDU_ResizePict {
 public:
  FilledResize(int32_t width, int32_t height, bool scale) : VDU_ResizePict(nullptr, 40, 30), fW(width), fH(height), fS(scale) {}
  bool AfterOpen() override {
    SetTimer(1, 0);
    return true;
  }
  void TimerFired(int16_t) override {
    SetTimer(0, 0);
    SetVariableLong("sizeH", fW);
    SetVariableLong("sizeV", fH);
    SetVariableLong("bAjust", fS ? 1 : 0);
    Accept();
  }

 private:
  int32_t fW, fH;
  bool fS;
};

TEST_F(PictureEditorTest, TheResizeDialogAnswersTheNewSizeAndWhetherItChanged) {
  const struct {
    int32_t width, height;
    bool scale, changed;
  } kCases[] = {{80, 60, false, true}, {40, 30, true, false}, {40, 31, true, true}};
  for (const auto& c : kCases) {
    RunWithEvents([&] {
      FilledResize dialog(c.width, c.height, c.scale);
      EXPECT_TRUE(dialog.Open(0, 1));
      EXPECT_EQ(dialog.NewWidth(), c.width);
      EXPECT_EQ(dialog.NewHeight(), c.height);
      EXPECT_EQ(dialog.Scales(), c.scale);
      EXPECT_EQ(dialog.Changed(), c.changed) << c.width << " x " << c.height;
    });
  }
}

}  // namespace
