// A plug-in's area in a window of its own, opened and closed through the call-back, driven by
// mouse and key events injected into the headless screen, and removed when the plug-in unloads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "language/callback/PluginCalls.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginWindows.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbEvents.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/values/VEngine.h"

namespace {

using AreaEventsProc = int32_t (*)(int16_t* kinds, TbPoint* points);
using AreaRefusalsProc = void (*)(int32_t opening, int32_t closing);

class PluginWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    library = LoadLibraryA(Q9_TEST_PLUGINS "AreaPlugin.so");
    ASSERT_NE(library, nullptr);
    events = reinterpret_cast<AreaEventsProc>(GetProcAddress(library, "AreaEvents"));
    refusals = reinterpret_cast<AreaRefusalsProc>(GetProcAddress(library, "AreaRefusals"));
    PluginEntry e{};
    e.resFile = -1;
    e.active = 1;
    e.number = 15001;
    e.library = LoadLibraryA(Q9_TEST_PLUGINS "AreaPlugin.so");  // released by the unloading
    e.entry = GetProcAddress(library, "Q9Pack");
    plugin = AddPluginEntry(e);
    ASSERT_TRUE(AddPluginCommand(20000, plugin, 1, reinterpret_cast<const unsigned char*>("\x06%Chart")));
    refusals(0, 0);
    Drain();
  }
  void TearDown() override {
    UnloadPlugins();
    ResetPluginWindows();
    FreeLibrary(library);
  }
  std::vector<int16_t> Kinds() {
    int16_t kinds[64];
    TbPoint points[64];
    const int32_t n = events(kinds, points);
    lastPoint = n > 0 ? points[n - 1] : TbPoint{};
    return std::vector<int16_t>(kinds, kinds + n);
  }
  // The events waiting (a window's update among them) handed to the plug-in windows, a bounded number.
  static void Drain() {
    TbEventRecord e;
    for (int i = 0; i < 64 && TbGetNextEvent(kTbEveryEvent, &e); ++i) DispatchPluginWindowEvent(e);
  }
  // The next injected event of the kind, handed to the plug-in windows.
  static bool DispatchNext(int16_t what) {
    TbEventRecord e;
    for (int i = 0; i < 64 && TbGetNextEvent(kTbEveryEvent, &e); ++i) {
      const bool consumed = DispatchPluginWindowEvent(e);
      if (e.what == what) return consumed;
    }
    ADD_FAILURE() << "no event of kind " << what;
    return false;
  }
  int32_t OpenThroughCallBack() {
    EngineBlock b{};
    const int16_t bounds[4] = {100, 120, 300, 420};
    std::memcpy(&b.first, bounds, sizeof bounds);
    std::memcpy(b.secondText, "\x06%Chart", 7);
    std::memcpy(b.text, "\x05" "Chart", 6);
    VEngine::GetCallBack()(67, &b);
    EXPECT_EQ(b.error, 0);
    return int32_t(b.handle);
  }
  HMODULE library = nullptr;
  AreaEventsProc events = nullptr;
  AreaRefusalsProc refusals = nullptr;
  int16_t plugin = 0;
  TbPoint lastPoint{};
};

TEST_F(PluginWindows, OpeningThroughTheCallBackInitialisesTheAreaAndClosingDeinitialisesIt) {
  EXPECT_EQ(OpenThroughCallBack(), 4711);
  ASSERT_EQ(PluginWindowCount(), 1);
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{kAreaInit, kAreaAfterOpening}));
  EngineBlock b{};
  b.handle = 4711;
  VEngine::GetCallBack()(68, &b);
  EXPECT_EQ(b.fifth, 1) << "the window's index";
  EXPECT_EQ(PluginWindowCount(), 0);
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{kAreaDeactivated, kAreaDeinit}));
}

TEST_F(PluginWindows, RefusalsKeepNoWindowOrKeepTheWindow) {
  refusals(1, 0);
  EXPECT_EQ(OpenThroughCallBack(), 0) << "an area left at 0 gets no window";
  EXPECT_EQ(PluginWindowCount(), 0);
  EXPECT_EQ(OpenPluginWindow(reinterpret_cast<const unsigned char*>("\x06%Other"), {0, 0, 100, 100}, nullptr, 8,
                             false),
            nullptr);
  refusals(0, 1);
  ASSERT_EQ(OpenThroughCallBack(), 4711);
  Kinds();
  EXPECT_FALSE(ClosePluginWindow(PluginWindowAt(1)->window, true));
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{kAreaDeactivated, kAreaDeinit, kAreaActivated}));
  EXPECT_EQ(PluginWindowCount(), 1);
}

TEST_F(PluginWindows, InjectedClicksAndKeysReachTheAreaAndEditCommandsMapToTheirKinds) {
  ASSERT_EQ(OpenThroughCallBack(), 4711);
  TbWindowPtr window = PluginWindowAt(1)->window;
  TbRect content;
  TbGetWindowContentRect(window, &content);
  Drain();
  Kinds();
  DisplayInjectMouseDown({.v = int16_t(content.top + 10), .h = int16_t(content.left + 20)});
  EXPECT_TRUE(DispatchNext(kTbMouseDown));
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{kTbMouseDown}));
  EXPECT_EQ(lastPoint.v, 10);
  EXPECT_EQ(lastPoint.h, 20);
  Drain();
  DisplayInjectKeyDown('a', 0);
  EXPECT_TRUE(DispatchNext(kTbKeyDown)) << "a key the area takes";
  DisplayInjectKeyDown('x', 0);
  EXPECT_FALSE(DispatchNext(kTbKeyDown)) << "112 leaves the key unconsumed";
  Kinds();
  struct Case { int16_t item; bool sent; int16_t kind; };
  const Case kCases[] = {{1, true, kAreaUndo}, {2, false, 0}, {3, true, 31}, {7, true, kAreaSelectAll}, {8, false, 0}};
  for (const auto& c : kCases) {
    EXPECT_EQ(SendPluginWindowMenuCommand((1701 << 16) | c.item), c.sent) << "item " << c.item;
    const auto kinds = Kinds();
    if (c.sent) EXPECT_EQ(kinds, (std::vector<int16_t>{c.kind})) << "item " << c.item;
  }
}

TEST_F(PluginWindows, AWindowThatOutlivesItsPluginIsRemovedWhenItUnloads) {
  ASSERT_EQ(OpenThroughCallBack(), 4711);
  TbWindowPtr window = PluginWindowAt(1)->window;
  Kinds();
  UnloadPlugins();
  EXPECT_EQ(PluginWindowCount(), 0);
  EXPECT_FALSE(TbIsWindow(window));
  EXPECT_EQ(Kinds(), (std::vector<int16_t>{kAreaDeinit}));
}

}  // namespace
