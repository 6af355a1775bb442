// TextZoneProgram: the styled editor on the SDL2 screen, for the zone's test under Xvfb. One window
// holds a styled editor; the program prints "places X Y" (a screen point inside its text), then a
// "text" line with the text (UTF-8, returns as "|") and its selection whenever they change, and a
// "seen" line with the keys handled once all input is handled. A long time without input ends it.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/system/tests/PlainTask.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/text/VAsiTextEditor.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/ViewsHooks.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr uint32_t kWaitTicks = 2;
constexpr uint32_t kGiveUpTicks = 60 * 30;

class QuietTask : public PlainTask {
 public:
  intptr_t HandleMessage(VObject*, int32_t, intptr_t) override { return 1; }
};

std::string State(VAsiTextEditor& editor) {
  const std::vector<uint8_t> bytes = editor.GetTextBlock(true);
  std::string text = TbMacRomanToUtf8(std::string(bytes.begin(), bytes.end()));
  for (char& c : text)
    if (c == '\r') c = '|';
  int32_t first = 0, last = 0;
  editor.GetSelection(&first, &last);
  return "text " + text + " sel=" + std::to_string(first) + "," + std::to_string(last);
}

int Show() {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    std::printf("headless\n");
    return 1;
  }
  QuietTask task;
  auto* window = new VWindow(&task, kWindowDocument, true, true, true);
  window->SetPosition(200, 150, kRedrawLater);
  window->SetSize(360, 220, kRedrawLater);
  auto* editor = new VAsiTextEditor(window, true, false);
  editor->SetPosition(10, 10, kRedrawNone);
  editor->SetSize(340, 200, kRedrawNone);
  window->SetVisible(true);
  int32_t x = 0, y = 0;
  editor->GetZone()->GetScreenPosition(&x, &y);
  std::printf("places %d %d\n", x + 20, y + 8);

  std::string reported, reportedSeen;
  int32_t keys = 0;
  uint32_t lastInput = TbTickCount();
  while (TbTickCount() - lastInput < kGiveUpTicks) {
    TbEventRecord event{};
    if (TbWaitNextEvent(kTbEveryEvent, &event, kWaitTicks, nullptr)) {
      DeliverTaskEvent(&task, event);
      keys += event.what == kTbKeyDown || event.what == kTbAutoKey;
      if (event.what == kTbMouseDown || event.what == kTbKeyDown) lastInput = TbTickCount();
      continue;
    }
    const std::string now = State(*editor);
    if (now != reported) {
      std::printf("%s\n", now.c_str());
      reported = now;
    }
    const std::string seen = "seen " + std::to_string(keys);
    if (seen != reportedSeen) {
      std::printf("%s\n", seen.c_str());
      reportedSeen = seen;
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
  InstallTextHooks();
  InstallResourceTypeConversion();
  TbOpenModuleResFile();
  StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
  LoadByteSwapTemplates();
  DisplayStartScreen("Q9 text zone test");
  const int answer = Show();
  DisplayStopScreen();
  StopToolbox();
  return answer;
}
