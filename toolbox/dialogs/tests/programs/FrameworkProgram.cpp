// FrameworkProgram: a program for the window framework's test on the SDL2 screen. It starts the
// toolbox as the dialog tests do and shows one framework window: a tree list of three rows at the
// left, a splitter, and an edit item at the right whose left edge follows the splitter (the window's
// layout). It reports on stdout "places" with the screen points the test presses (the splitter, the
// second row, the edit item), then a "state" line each time the splitter's place, the tree's right
// edge or the edit item's text changes, once the events are all handled. A long time without input
// ends it, so that a failed test leaves no program behind.
#include <cstdio>
#include <string>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/ADrawnViews.h"
#include "toolbox/dialogs/AEventHandler.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/dialogs/ATreeListView.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "toolbox/dialogs/DialogsHooks.h"
#include "toolbox/dialogs/WindowFramework.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/looks/LooksHooks.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/ViewsHooks.h"

namespace {

constexpr int16_t kWindowX = 200, kWindowY = 150, kWidth = 420, kHeight = 300;
constexpr uint32_t kWaitTicks = 2;
constexpr uint32_t kGiveUpTicks = 60 * 30;
constexpr int16_t kSplitterLeft = 200;
constexpr int16_t kGap = 5;

const unsigned char kEmpty[1] = {0};

// The panes follow the splitter.
class SplitWindow : public AWindowDesc {
 public:
  void Layout() override {
    if (!splitter || !tree || !edit) return;
    const TbRect bar = splitter->GetBounds();
    TbRect left = tree->GetBounds();
    left.right = int16_t(bar.left - kGap);
    tree->SetBounds(left, true);
    TbRect right = edit->GetBounds();
    right.left = int16_t(bar.right + kGap * 2);
    edit->SetBounds(right, true);
  }
  ASliderView* splitter = nullptr;
  ATreeListView* tree = nullptr;
  ATextEditView* edit = nullptr;
};

ATreeViewItemInfo Row(const char* text) {
  ATreeViewItemInfo info;
  info.text = reinterpret_cast<const unsigned char*>(text);
  info.textLength = int16_t(std::char_traits<char>::length(text));
  return info;
}

std::string State(const SplitWindow& w) {
  return "state split=" + std::to_string(w.splitter->GetBounds().left) +
         " tree=" + std::to_string(w.tree->GetBounds().right) + " text=" + w.edit->GetText();
}

int ShowWindow() {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    std::printf("headless\n");
    return 1;
  }
  const TbRect bounds{kWindowY, kWindowX, int16_t(kWindowY + kHeight), int16_t(kWindowX + kWidth)};
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\011Framework"), true, 0,
                                    kTbInFrontOfAll, true, 0);
  auto* desc = new SplitWindow;
  desc->Open(window);
  TbSetPort(&window->port);
  desc->tree = new ATreeListView(nullptr, 3, kTreeSelectByClick, false);
  desc->tree->Init(desc, TbRect{10, 10, 200, int16_t(kSplitterLeft - kGap)}, true, kEmpty, nullptr, -1);
  ATreeView* tree = desc->tree->GetTreeView();
  const int32_t first = tree->InsertItem(-1, -1, Row("Customers"));
  const int32_t second = tree->InsertItem(-1, first, Row("Invoices"));
  tree->InsertItem(-1, second, Row("Products"));
  desc->splitter = new ASliderView;
  desc->splitter->Init(desc, TbRect{0, kSplitterLeft, kHeight, int16_t(kSplitterLeft + kSliderThickness)}, true, kEmpty,
                       nullptr, -1);
  desc->edit = static_cast<ATextEditView*>(desc->CreateEditText(
      TbRect{20, int16_t(kSplitterLeft + kSliderThickness + kGap * 2), 40, int16_t(kWidth - 10)}, true, nullptr, nullptr));
  InvalidateWindowItem(desc, 1);
  desc->DrawItems();

  TbRect content{};
  TbGetWindowContentRect(window, &content);
  auto* mac = static_cast<ATreeView_Mac*>(tree);
  const TbRect rows = mac->ContentRect();
  const int16_t rowX = int16_t(content.left + rows.left + 3 + 20 + 12);
  const int16_t rowY = int16_t(content.top + rows.top + mac->GetLineHeight() + mac->GetLineHeight() / 2);
  const TbRect bar = desc->splitter->GetBounds();
  const TbRect field = desc->edit->GetBounds();
  std::printf("places %d %d %d %d %d %d\n", content.left + bar.left + 2, content.top + 150, rowX, rowY,
              content.left + (field.left + field.right) / 2, content.top + (field.top + field.bottom) / 2);

  std::string reported;
  uint32_t lastInput = TbTickCount();
  while (TbTickCount() - lastInput < kGiveUpTicks) {
    TbEventRecord event{};
    if (TbWaitNextEvent(kTbEveryEvent, &event, kWaitTicks, nullptr)) {
      desc->DispatchEvent(&event);
      if (event.what == kTbMouseDown || event.what == kTbKeyDown) lastInput = TbTickCount();
      continue;
    }
    // The event handler's idle pass follows a drag between the window's items (the window's own idle
    // pass yields to the scheduler, which this program, running no processes, has not); what was
    // invalidated is drawn as a process's event loop draws its windows' updates.
    desc->GetEventHandler()->Idle();
    if (IsWindowUpdatePending(window)) desc->Update();
    if (desc->GetEventHandler()->IsDragging()) continue;
    const std::string now = State(*desc);
    if (now != reported) {
      std::printf("%s\n", now.c_str());
      reported = now;
    }
  }
  delete desc;
  TbDisposeWindow(window);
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
  StartWindowFramework();
  DisplayStartScreen("Q9 framework test");
  const int answer = ShowWindow();
  DisplayStopScreen();
  StopWindowFramework();
  DisposeLookManager();
  StopToolbox();
  return answer;
}
