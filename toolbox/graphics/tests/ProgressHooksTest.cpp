/*
 * Checks how progress displays nest, how a plug-in's hook takes over their requests and how the
 * thermometer window is closed. The state is split between the current process's progress record
 * and a count for the whole program, and a hook can be installed only while that count is 0. The
 * fixture therefore puts its own process record in place and ends displays left running before and
 * after each test. PluginRoutine notes its calls in gHookCall, which SetUp resets.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "tests/TempFolder.h"
#include "toolbox/graphics/ProgressHooks.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"

namespace {

// A gauge that tells when it is deleted.
class Gauge : public VObject {
 public:
  // The flag belongs to the test and has to outlive the gauge, whose destructor writes through the
  // pointer.
  explicit Gauge(bool* deleted) : fDeleted(deleted) {}
  ~Gauge() override { *fDeleted = true; }

 private:
  bool* fDeleted;
};

// The hook of a plug-in: it notes what it was called with.
struct HookCall {
  int calls = 0;
  int16_t operation = 0;
  int16_t resourceFile = -2;
  int32_t* parameters = nullptr;
};
HookCall gHookCall;

void PluginRoutine(void* request, int32_t* parameters, const unsigned char*, int32_t* first, int32_t*, int32_t*,
                   int32_t* privateValue) {
  ++gHookCall.calls;
  // The request comes untyped; its first two bytes are the operation code, so a request struct has
  // to start with that field.
  std::memcpy(&gHookCall.operation, request, 2);
  gHookCall.resourceFile = TbCurResFile();
  gHookCall.parameters = parameters;
  *first = 42;
  // Written through on each call, so the caller of the hook has to supply storage for it.
  ++*privateValue;
}

class ProgressHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = gCurrentTaskUser;
    gCurrentTaskUser = &fProcess;
    while (RunningProgressCount() > 0) EndProgress();
    gHookCall = HookCall{};
  }
  void TearDown() override {
    InstallPluginProgressHook(nullptr, -1);
    while (RunningProgressCount() > 0) EndProgress();
    // Restored last, because the ends above still work on fProcess, and the global must not keep
    // pointing to it once the fixture is gone.
    gCurrentTaskUser = fSaved;
  }
  // What BeginProgress does for each level.
  void Begin(bool* deleted) {
    // The old depth is compared, so only the outermost level makes a gauge; the flag passed to an
    // inner Begin is not used.
    if (fProcess.fProgress.nesting++ == 0) fProcess.fProgress.gauge.reset(new Gauge(deleted));
    NoteProgressBegun();
  }

  taskuser fProcess;
  taskuser* fSaved = nullptr;
};

TEST_F(ProgressHooks, NestedDisplaysShareOneGaugeDeletedAtTheOutermostEnd) {
  bool deleted = false;
  Begin(&deleted);
  Begin(&deleted);
  EndProgress();
  EXPECT_FALSE(deleted);
  EXPECT_EQ(fProcess.fProgress.nesting, 1);
  EndProgress();
  EXPECT_TRUE(deleted);
  EXPECT_EQ(fProcess.fProgress.gauge, nullptr);
  EXPECT_EQ(RunningProgressCount(), 0);
  EndProgress();
  EXPECT_EQ(fProcess.fProgress.nesting, 0) << "an extra end leaves the nesting at 0";
  EXPECT_EQ(RunningProgressCount(), 0) << "and the program's count too";
  EXPECT_TRUE(InstallPluginProgressHook(PluginRoutine, 0)) << "so a plug-in can still install its hook";
}

TEST_F(ProgressHooks, APluginsHookTakesTheRequestsInItsOwnResourceFile) {
  int32_t first = 0, second = 0, third = 0;
  struct { int16_t operation; int32_t value; } request{0, 0};
  EXPECT_FALSE(CallThermometerHook(&request, 3, &first, &second, &third, nullptr)) << "without hooks";
  bool deleted = false;
  Begin(&deleted);
  EXPECT_FALSE(InstallPluginProgressHook(PluginRoutine, 0)) << "refused while a display runs";
  EndProgress();
  // The plug-in's resource file, and another one current when the request comes.
  TempFolder folder;
  std::string path = folder / "plugin.rsr";
  // Resource calls take a Pascal string: a length byte, then the characters. The path must
  // therefore not exceed 255 bytes.
  std::string name = char(path.size()) + path;
  TbCreateResFile(reinterpret_cast<const unsigned char*>(name.data()));
  int16_t plugin = TbOpenResFile(reinterpret_cast<const unsigned char*>(name.data()));
  ASSERT_NE(plugin, -1);
  // Opening this file makes it the current one, so the hook call has to switch to the plug-in's
  // file and back again for the checks below to hold.
  int16_t current = TbOpenModuleResFile();
  ASSERT_NE(current, plugin);
  ASSERT_TRUE(InstallPluginProgressHook(PluginRoutine, plugin));
  EXPECT_TRUE(CallThermometerHook(&request, 3, &first, &second, &third, nullptr));
  EXPECT_EQ(gHookCall.calls, 1);
  EXPECT_EQ(gHookCall.operation, 3) << "the operation code goes into the request";
  EXPECT_EQ(request.operation, 3);
  EXPECT_EQ(gHookCall.resourceFile, plugin) << "the plug-in's file is current during the call";
  EXPECT_EQ(TbCurResFile(), current) << "and the caller's afterwards";
  TbCloseResFile(plugin);
  EXPECT_EQ(gHookCall.parameters, fProcess.fProgress.parameters);
  EXPECT_EQ(first, 42) << "values come back by reference";
}

TEST_F(ProgressHooks, ClosingTheThermometerKeepsItsPlaceUnlessAHookClosesIt) {
  TbRect content{60, 40, 100, 240};
  TbWindowPtr window = TbNewCWindow(nullptr, &content, reinterpret_cast<const unsigned char*>("\x01T"), true, 0,
                                    kTbInFrontOfAll, false, 0);
  ASSERT_NE(window, nullptr);
  fProcess.fProgress.windowOpen = 1;
  ASSERT_TRUE(InstallPluginProgressHook(PluginRoutine, 0));
  // Closing clears the reference it is given, so a copy is passed and window stays usable for
  // asking whether the window still exists.
  TbWindowPtr reference = window;
  CloseThermometerWindow(&reference);
  EXPECT_EQ(gHookCall.operation, kProgressCloseWindow);
  EXPECT_EQ(reference, nullptr);
  EXPECT_TRUE(TbIsWindow(window)) << "the hook closes it, not the program";
  EXPECT_EQ(fProcess.fProgress.windowOpen, 0);

  // The window outlived the first closing, so the same one now shows the other path: without a
  // hook the program notes its place and closes it itself.
  InstallPluginProgressHook(nullptr, -1);
  fProcess.fProgress.windowOpen = 1;
  reference = window;
  CloseThermometerWindow(&reference);
  EXPECT_FALSE(TbIsWindow(window));
  EXPECT_EQ(reference, nullptr);
  const TbRect& kept = fProcess.fProgress.lastWindowRect;
  EXPECT_EQ(kept.top, 60);
  EXPECT_EQ(kept.left, 40);
  EXPECT_EQ(kept.bottom, 100);
  EXPECT_EQ(kept.right, 240);

  TbWindowPtr none = nullptr;
  CloseThermometerWindow(&none);  // closed already: nothing happens
  EXPECT_EQ(fProcess.fProgress.windowOpen, 0);
}

}  // namespace
