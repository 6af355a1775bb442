// ControlScreen: a fixture for controls on the headless screen: a window whose one view hosts the
// commands and shortcuts the controls bind to, a resource file in a temporary folder for their
// templates, the tips the engine was asked to show, and a mouse that a tracking loop sees move
// along a path (each time the loop waits at the host's wait point a watched pipe takes the next
// step, the release after the last).
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VShortcut.h"
#include "toolbox/views/VView.h"
#include "toolbox/views/tests/TemplateBytes.h"
#include "toolbox/views/tests/WindowScreen.h"

inline VStr<255> Words(const char* text) {
  VStr<255> value;
  value.FromCString(text, kCharSetAnsi);
  return value;
}

inline std::string Utf8Of(const VString& text) {
  char buffer[512] = {};
  text.ToCString(buffer, sizeof buffer, kCharSetAnsi);
  return buffer;
}

// The view that holds the controls and answers their commands and shortcuts by number.
class CommandHost : public VView {
 public:
  CommandHost(VFrame* parent, const VShape* shape) : VView(parent, shape) {}
  ~CommandHost() override {
    while (CountChildren() > 0) delete GetChild(1);
  }
  VCommand* GetCommand(int32_t number) override {
    auto found = commands.find(number);
    return found == commands.end() ? nullptr : found->second.get();
  }
  VShortcut* GetShortcut(int32_t number) override {
    auto found = shortcuts.find(number);
    return found == shortcuts.end() ? nullptr : found->second.get();
  }
  VCommand* Add(int32_t number, const char* name) {
    commands[number] = std::make_unique<VCommand>(number, Words(name), false);
    return commands[number].get();
  }
  std::map<int32_t, std::unique_ptr<VCommand>> commands;
  std::map<int32_t, std::unique_ptr<VShortcut>> shortcuts;
};

// The path of global points that the mouse follows while a loop polls it; the release comes at
// the last point. Each step first moves the manual clock by the pause, as if the hand waited.
class ScriptedMouse {
 public:
  explicit ScriptedMouse(std::vector<DisplayPoint> path, uint64_t pauseNanoseconds = 0)
      : fPath(std::move(path)), fPause(pauseNanoseconds) {
    if (pipe(fPipe) != 0) fPipe[0] = fPipe[1] = -1;
    if (fPipe[1] >= 0 && write(fPipe[1], "x", 1) != 1) fPipe[1] = -1;
    HostWatchDescriptor(fPipe[0], POLLIN, Step, this);
  }
  ~ScriptedMouse() {
    HostUnwatchDescriptor(fPipe[0]);
    close(fPipe[0]);
    close(fPipe[1]);
  }
  ScriptedMouse(const ScriptedMouse&) = delete;
  ScriptedMouse& operator=(const ScriptedMouse&) = delete;
  size_t Steps() const { return fNext; }

 private:
  static void Step(int, short, void* data) {
    auto* self = static_cast<ScriptedMouse*>(data);
    HostClockAdvance(self->fPause);
    if (self->fNext < self->fPath.size()) {
      DisplayMoveMouse(self->fPath[self->fNext++]);
    } else if (DisplayIsButtonDown()) {
      DisplayInjectMouseUp(DisplayGetMouse());
    }
  }
  std::vector<DisplayPoint> fPath;
  uint64_t fPause;
  size_t fNext = 0;
  int fPipe[2] = {-1, -1};
};

// The tips the engine was asked to show.
struct ShownTip {
  std::string text;
  int16_t rect[4];
  bool withPoint;
  int32_t x, y;
};
inline std::vector<ShownTip> gShownTips;

class ControlScreen : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    gShownTips.clear();
    fSavedEntry = VEngine::GetCallBack();
    VEngine::SetCallBack(RecordTips);
    window = Shown(100, 100, 400, 300);
    const VRect place(0, 0, 400, 300);
    host = new CommandHost(window, &place);
    VText path;
    PathTextFromNative(path, fTemp / "templates");
    fFile = std::make_unique<VMacResFile>(VFile(path, 0, 0, 0), true);
    ASSERT_TRUE(fFile->IsOpen());
  }
  void TearDown() override {
    delete window;
    if (fSavedResFile != -2) TbUseResFile(fSavedResFile);
    fFile.reset();
    VEngine::SetCallBack(fSavedEntry);
    WindowScreen::TearDown();
  }

  void AddTemplate(TbTypeCode type, int16_t id, const TemplateBytes& bytes) {
    ASSERT_EQ(fFile->AddResourceData(type, id, nullptr, bytes.Data().data(), int32_t(bytes.Data().size())),
              id);
    ASSERT_EQ(fFile->UpdateFile(), 0);
  }
  VResourceFile* Templates() { return fFile.get(); }
  // The template file becomes the current resource file, where the porting layer's look-ups start.
  void UseTemplates() {
    fSavedResFile = TbCurResFile();
    TbUseResFile(fFile->GetRefNum());
  }

  // The global point of a control's local point.
  static DisplayPoint At(const VFrame& frame, int32_t x, int32_t y) {
    int32_t sx = 0, sy = 0;
    frame.GetScreenPosition(&sx, &sy);
    return DisplayPoint{.v = int16_t(sy + y), .h = int16_t(sx + x)};
  }
  // The command messages (positive codes) the window passed to its task.
  std::vector<int32_t> Commands() const {
    std::vector<int32_t> out;
    for (int32_t code : task.codes)
      if (code > 0) out.push_back(code);
    return out;
  }

  VWindow* window = nullptr;
  CommandHost* host = nullptr;

 private:
  static void RecordTips(int16_t selector, EngineBlock* block) {
    block->error = -1;
    if (selector != -kSelShowTip) return;
    block->error = 0;
    ShownTip tip{};
    tip.text.assign(reinterpret_cast<const char*>(block->text + 1), block->text[0]);
    std::memcpy(tip.rect, reinterpret_cast<const int16_t*>(block->first), sizeof tip.rect);
    tip.withPoint = block->second == TbFourCC("WHER");
    tip.x = int32_t(block->third);
    tip.y = int32_t(block->fourth);
    gShownTips.push_back(tip);
  }

  TempFolder fTemp;
  std::unique_ptr<VMacResFile> fFile;
  EngineCallBackProc fSavedEntry = nullptr;
  int16_t fSavedResFile = -2;
};
