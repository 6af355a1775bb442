// ToolBarProgram: a program for the toolbars' test on the SDL2 screen. It starts the toolbox as the
// dialog tests do and shows one window holding a dock view built from its resources (written to a
// temporary resource file): a movable toolbar of three buttons at the top and a status bar whose text
// box shows which button was pressed last. It reports on stdout "places" with the screen points the
// test presses (the toolbar's first button, the dock's corner), then a "state" line each time the toolbar's
// side or place, its floating, its shown state or the status text changes, once the events are all handled. A long time
// without input ends it, so that a failed test leaves no program behind.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "toolbox/dialogs/DialogsHooks.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/looks/LooksHooks.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/system/tests/PlainTask.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VDockView.h"
#include "toolbox/views/VStatusBar.h"
#include "toolbox/views/VToolBar.h"
#include "toolbox/views/VToolBarWindow.h"
#include "toolbox/views/VWindow.h"
#include "toolbox/views/ViewsHooks.h"
#include "toolbox/views/tests/TemplateBytes.h"

namespace {

constexpr int32_t kWindowX = 200, kWindowY = 150, kWidth = 420, kHeight = 300;
constexpr uint32_t kWaitTicks = 2;
constexpr uint32_t kGiveUpTicks = 60 * 30;
constexpr int32_t kStatusCommand = 10;
constexpr int16_t kDock = 6850, kToolBar = 6851, kStatus = 6852, kButton = 6853, kText = 6856;

VStr<255> Words(const std::string& text) {
  VStr<255> value;
  value.FromCString(text.c_str(), kCharSetAnsi);
  return value;
}

// Holds the commands of the buttons and the status text; a button's command names it in the status bar.
class Host : public VView {
 public:
  Host(VFrame* parent, const VShape* shape) : VView(parent, shape) {
    for (int32_t n : {1, 2, 3, int(kStatusCommand)}) commands[n] = std::make_unique<VCommand>(n, Words("Tool"), false);
    commands[kStatusCommand]->SetText(nullptr, Words("Ready"), kRedrawNone);
  }
  ~Host() override {
    while (CountChildren() > 0) delete GetChild(1);
  }
  VCommand* GetCommand(int32_t number) override {
    auto found = commands.find(number);
    return found == commands.end() ? nullptr : found->second.get();
  }
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override {
    if (code >= 1 && code <= 3) {
      status = "Pressed " + std::to_string(code);
      commands[kStatusCommand]->SetText(nullptr, Words(status), kRedrawLater);
      return 1;
    }
    return VView::SendMessage(sender, code, parameter);
  }
  std::map<int32_t, std::unique_ptr<VCommand>> commands;
  std::string status = "Ready";
};

void Add(VResourceFile& file, TbTypeCode type, int16_t id, const TemplateBytes& bytes) {
  file.AddResourceData(type, id, nullptr, bytes.Data().data(), int32_t(bytes.Data().size()));
}

void WriteResources(VResourceFile& file) {
  for (int16_t n = 0; n < 3; ++n)
    Add(file, TbFourCC("XBUT"), int16_t(kButton + n),
        TemplateBytes().Long(n + 1).Long(0).Long(0).Long(28).Long(0).Text(std::string(1, char('A' + n)), 32)
            .Short(0).Short(0).Byte(0));
  Add(file, TbFourCC("XTXT"), kText, TemplateBytes().Long(kStatusCommand).Long(0).Long(0).Long(160).Long(18).Short(0)
                                          .Short(0));
  TemplateBytes bar;
  bar.Byte(kDockTop).Byte(0x80 | 0x20).Long(0).Long(0).Text("Tools", 32).Short(3);
  for (int16_t n = 0; n < 3; ++n) bar.Code("XBUT").Short(int16_t(kButton + n));
  Add(file, kToolBarResourceType, kToolBar, bar);
  TemplateBytes status;
  status.Byte(0).Byte(0x80).Long(0).Long(0).Text("", 32).Short(1).Code("XTXT").Short(kText);
  Add(file, kToolBarResourceType, kStatus, status);
  Add(file, kDockResourceType, kDock, TemplateBytes().Short(0).Short(kStatus).Short(1).Short(kToolBar));
  file.UpdateFile();
}

std::string State(VToolBar& bar, const Host& host) {
  int32_t gx = 0, gy = 0;
  if (VFrame* grip = bar.GetGrip()) grip->GetScreenPosition(&gx, &gy);
  int32_t fx = 0, fy = 0;
  if (VToolBarWindow* floating = bar.GetFloatingWindow())
    if (floating->CountChildren() > 0) floating->GetChild(1)->GetScreenPosition(&fx, &fy);
  return "state side=" + std::to_string(bar.GetDockSide()) + " floating=" + (bar.GetFloatingWindow() ? "1" : "0") +
         " shown=" + (bar.IsShown() ? "1" : "0") + " text=" + host.status + " float=" + std::to_string(fx) + "," +
         std::to_string(fy) + " grip=" + std::to_string(gx + 4) + "," + std::to_string(gy + 4);
}

int ShowWindow() {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    std::printf("headless\n");
    return 1;
  }
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("q9-toolbar-" + std::to_string(getpid()));
  VText text;
  PathTextFromNative(text, path);
  auto file = std::make_unique<VMacResFile>(VFile(text, 0, 0, 0), true);
  if (!file->IsOpen()) {
    std::printf("no resource file\n");
    return 1;
  }
  WriteResources(*file);

  PlainTask task;
  auto* window = new VWindow(&task, kWindowDocument, true, false, true);
  window->SetPosition(kWindowX, kWindowY, kRedrawLater);
  window->SetSize(kWidth, kHeight, kRedrawLater);
  window->SetVisible(true);
  const VRect place(0, 0, kWidth, kHeight);
  auto* host = new Host(window, &place);
  auto* dock = new VDockView(host, &place);
  VPainter* painter = window->GetPainter();
  dock->LoadDockResource(painter, file.get(), kDock);
  window->ReleasePainter();
  // Everything is read: the file goes at once, also when the test ends the program by a signal.
  file.reset();
  // The resource file keeps its data under the name with its extension.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  std::filesystem::remove(path.string() + ".RSR", ignored);
  VToolBar* bar = dock->FindToolBar(kToolBar);
  if (!bar || !bar->GetGrip() || bar->CountChildren() < 2) {
    std::printf("no toolbar\n");
    return 1;
  }
  window->Invalidate(kRedrawLater);
  int32_t bx = 0, by = 0, dx = 0, dy = 0;
  bar->GetChild(2)->GetScreenPosition(&bx, &by);
  dock->GetScreenPosition(&dx, &dy);
  std::printf("places %d %d %d %d\n", bx + 10, by + 8, dx, dy);

  std::string reported;
  uint32_t lastInput = TbTickCount();
  while (TbTickCount() - lastInput < kGiveUpTicks) {
    TbEventRecord event{};
    if (TbWaitNextEvent(kTbEveryEvent, &event, kWaitTicks, nullptr)) {
      DeliverTaskEvent(&task, event);
      if (event.what == kTbMouseDown || event.what == kTbKeyDown) lastInput = TbTickCount();
      continue;
    }
    // The idle pass carries out what the floating window asked and lays out what is pending.
    window->IdleAll(false);
    const std::string now = State(*bar, *host);
    if (now != reported) {
      std::printf("%s\n", now.c_str());
      reported = now;
    }
  }
  delete window;
  return 0;
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallGraphicsHooks();
  InstallViewsHooks();
  InstallLooksHooks();
  InstallTextHooks();
  InstallDialogsHooks();
  InstallResourceTypeConversion();
  TbOpenModuleResFile();
  StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
  LoadByteSwapTemplates();
  CreateLookManager();
  DisplayStartScreen("Q9 toolbar test");
  const int answer = ShowWindow();
  DisplayStopScreen();
  DisposeLookManager();
  StopToolbox();
  return answer;
}
