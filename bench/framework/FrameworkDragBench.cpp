// FrameworkDragBench: a window of the window framework holding 50 items (static texts, frames and
// lines in five columns) and a splitter, on the headless screen. It prints, per kind of drag, the
// time of one step of the mouse and how many pixels of the window that step changed, beside a full
// redraw of the window: a splitter step moves its grey copy only (the window is laid out and drawn
// again once, at the release), and a step of a dragged row moves its outline and looks for the item
// under it; a step of a floating toolbar dragged over the window moves the toolbar's window by a
// pixel and answers the updates that uncovers. Medians of 1,000 steps, in microseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "app/shell/ToolBarManager.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/ADrawnViews.h"
#include "toolbox/dialogs/AEventHandler.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "toolbox/dialogs/DialogsHooks.h"
#include "toolbox/dialogs/WindowFramework.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/values/VEngine.h"

namespace {

constexpr int16_t kWidth = 640, kHeight = 480;
constexpr int kItems = 50;
constexpr int kSteps = 1000;

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A row that offers text, for the drag of a row.
class Row : public AStaticTextView {
 public:
  void StartDrag(TbPoint, ADropDataHandler* handler) override {
    handler->AddKind(TbFourCC("text"));
    handler->outline = fBounds;
  }
};

// The window's pixels, to count what a step changed.
std::vector<uint32_t> Pixels(TbWindowPtr window) {
  HDC dc = TbGetPortHDCOf(&window->port);
  std::vector<uint32_t> out;
  out.reserve(size_t(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) out.push_back(GetPixel(dc, x, y));
  return out;
}

size_t Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

void Report(const char* what, const std::vector<double>& times, size_t pixels) {
  std::printf("%-44s %9.1f us  %7zu pixels drawn or changed\n", what, Median(times), pixels);
}

}  // namespace

int main() {
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallTextHooks();
  InstallDialogsHooks();
  InstallResourceTypeConversion();
  TbOpenModuleResFile();
  StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
  LoadByteSwapTemplates();
  CreateLookManager();
  StartWindowFramework();
  HostClockUseManualTime(true, 1000000000ull);

  const TbRect bounds{40, 40, int16_t(40 + kHeight), int16_t(40 + kWidth)};
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\005Bench"), true, 0,
                                    kTbInFrontOfAll, true, 0);
  auto* desc = new AWindowDesc;
  desc->Open(window);
  TbSetPort(&window->port);
  unsigned char title[32];
  Row* first = nullptr;
  for (int i = 0; i < kItems; ++i) {
    const int16_t left = int16_t(10 + (i % 5) * 120), top = int16_t(10 + (i / 5) * 40);
    const TbRect place{top, left, int16_t(top + 20), int16_t(left + 100)};
    AView* item = nullptr;
    if (i % 5 == 3) item = new AFrameView;
    else if (i % 5 == 4) item = new ALineView;
    else item = new Row;
    title[0] = uint8_t(std::snprintf(reinterpret_cast<char*>(title + 1), sizeof title - 1, "Item %d", i));
    item->Init(desc, place, true, title, nullptr, -1);
    if (!first) first = dynamic_cast<Row*>(item);
  }
  auto* splitter = new ASliderView;
  splitter->Init(desc, TbRect{0, 300, kHeight, 305}, true, reinterpret_cast<const unsigned char*>(""), nullptr, -1);
  desc->DrawItems();

  std::vector<double> redraws;
  for (int i = 0; i < 50; ++i) {
    const auto start = Clock::now();
    desc->DrawItems();
    redraws.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  Report("full redraw of the window (50 items)", redraws, size_t(kWidth) * kHeight);

  // The splitter: each wait of its loop moves the mouse one pixel; the step's time is what the loop
  // spends between two waits.
  std::vector<double> splitterSteps;
  std::vector<uint32_t> before, after;
  size_t splitterPixels = 0;
  int step = 0;
  Clock::time_point last = Clock::now();
  struct Mover {
    int* step;
    Clock::time_point* last;
    std::vector<double>* times;
    TbWindowPtr window;
    std::vector<uint32_t>* before;
    std::vector<uint32_t>* after;
    size_t* pixels;
  } mover{&step, &last, &splitterSteps, window, &before, &after, &splitterPixels};
  int pipeFds[2];
  if (pipe(pipeFds) != 0 || write(pipeFds[1], "x", 1) != 1) return 1;
  HostWatchDescriptor(pipeFds[0], 1, [](int, short, void* data) {
    auto* m = static_cast<Mover*>(data);
    const auto now = Clock::now();
    if (*m->step > 0) m->times->push_back(std::chrono::duration<double, std::micro>(now - *m->last).count());
    if (*m->step == kSteps / 2) *m->before = Pixels(m->window);
    if (*m->step == kSteps / 2 + 1) {
      *m->after = Pixels(m->window);
      *m->pixels = Changed(*m->before, *m->after);
    }
    ++*m->step;
    const int16_t h = int16_t(40 + 302 + (*m->step % 200));
    if (*m->step >= kSteps) DisplayInjectMouseUp(DisplayPoint{.v = 200, .h = h});
    else DisplayMoveMouse(DisplayPoint{.v = 200, .h = h});
    *m->last = Clock::now();
  }, &mover);
  DisplayInjectMouseDown(DisplayPoint{.v = 200, .h = 40 + 302});
  TbEventRecord event{};
  while (TbGetNextEvent(kTbEveryEvent, &event)) desc->DispatchEvent(&event);
  HostUnwatchDescriptor(pipeFds[0]);
  Report("splitter: one step of the mouse", splitterSteps, splitterPixels);

  // A row dragged over the other 49 items: each step moves its outline and finds the target.
  AEventHandler* handler = desc->GetEventHandler();
  const TbRect start = first->GetBounds();
  handler->StartDrag(TbPoint{int16_t(start.top + 5), int16_t(start.left + 5)}, first);
  std::vector<double> dragSteps;
  size_t dragPixels = 0;
  for (int i = 1; i <= kSteps; ++i) {
    const TbPoint to{int16_t(20 + (i * 7) % (kHeight - 40)), int16_t(20 + (i * 13) % (kWidth - 40))};
    if (i == kSteps / 2) before = Pixels(window);
    const auto t0 = Clock::now();
    handler->TrackDrag(to);
    dragSteps.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    if (i == kSteps / 2) dragPixels = Changed(before, Pixels(window));
  }
  handler->EndDrag(TbPoint{20, 20});
  Report("dragged row: one step over 50 items", dragSteps, dragPixels);

  // The application's icon toolbar, floating over the window: two menus of four buttons each.
  for (int16_t id : {3101, 3102}) {
    TbMenuHandle menu = TbNewMenu(id, reinterpret_cast<const unsigned char*>("\001M"));
    for (int n = 0; n < 4; ++n) TbAppendMenu(menu, reinterpret_cast<const unsigned char*>("\004Item"));
    TbInsertMenu(menu, 0);
    const int16_t words[] = {4, 1, 0, 2, 0, 3, 0, 4, 0};
    TbHandle icons = TbNewHandle(sizeof words);
    std::memcpy(*icons, words, sizeof words);
    SetMenuIcons(id, icons);
    TbDisposeHandle(icons);
  }
  ToolBar().SetShowInApplication(true, false);
  ToolBar().ChooseMode();
  ToolBar().Float(100, 200);
  TbWindowPtr bar = GetToolBarWindow();
  std::vector<double> barSteps;
  size_t barPixels = 0;
  DisplayImage screenBefore, screenAfter;
  for (int i = 1; bar && i <= kSteps; ++i) {
    const int16_t h = int16_t(60 + i % 400), v = int16_t(150 + (i / 400) * 40);
    if (i == kSteps / 2) DisplayComposeScreen(&screenBefore);
    const auto t0 = Clock::now();
    TbMoveWindow(bar, h, v, false);
    while (TbGetNextEvent(kTbUpdateMask, &event))
      if (!ToolBar().HandleEvent(event)) desc->DispatchEvent(&event);
    barSteps.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    if (i == kSteps / 2) {
      DisplayComposeScreen(&screenAfter);
      barPixels = Changed(screenBefore.pixels, screenAfter.pixels);
    }
  }
  ToolBar().CloseToolBar();
  Report("floating toolbar: one step over 50 items", barSteps, barPixels);
  std::printf("a display refresh at 60 Hz leaves 16,667 us a frame\n");

  delete desc;
  TbDisposeWindow(window);
  StopWindowFramework();
  DisposeLookManager();
  StopToolbox();
  return 0;
}
