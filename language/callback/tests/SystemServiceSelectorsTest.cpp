// The system selectors a plug-in reaches through its entry: users and groups, the current user, the
// hooks it installs (forgotten when its library unloads), the web server and the program's folders,
// each with a malformed block where the block carries something to check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/callback/CallBackState.h"
#include "language/callback/DesignAlertServices.h"
#include "language/callback/EngineCallBack.h"
#include "language/callback/PluginCalls.h"
#include "language/callback/ShellSelectorServices.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/system/PreferenceStartUp.h"
#include "tests/DialogTestForm.h"
#include "tests/MemoryBudget.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/values/VText.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

namespace {

using RunSystemSelectors = void (*)(EngineCallBackProc entry, int32_t* answers);
constexpr int kAnswers = 14;

const char* const kWhat[kAnswers] = {
    "112's error", "112's first count", "112's second count", "the third name's length",
    "145's second count", "400's user", "168 with kind 3", "168 with the plug-in's progress routine",
    "436's previous hook", "174's port", "176's text outside a web connection", "427 by kind with kind 9",
    "427's path ends with the separator", "551 with a negative kind"};

class SystemSelectors : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHook<ShellSelectorServices>({
        .userNames =
            [](std::vector<std::string>* first, std::vector<std::string>* second) {
              *first = {"Designer", "Administrator"};
              *second = {"Clerk"};
            },
        .groupNames =
            [](std::vector<std::string>* first, std::vector<std::string>* second) {
              *first = {"Sales"};
              *second = {"Desk", "Office"};
            },
        .webServerRuns = [] { return true; },
        .webServerPort = []() -> uint16_t { return 8080; },
        .applicationFolder = [](int16_t, int16_t) -> VPath* { return new VFolder("/tmp", kCharSetUtf8); },
    });
  }
  void TearDown() override {
    InstallHook<ShellSelectorServices>({});
    SetProgramIsServer(false);
  }

  // Binds the plug-in as the program does, runs its calls and unloads it.
  void RunPlugin(bool server, int32_t* answers) {
    SetProgramIsServer(server);
    void* library = nullptr;
    PluginPackEntry pack = nullptr;
    ASSERT_TRUE(BindPluginLibrary(Q9_TEST_PLUGINS "FamiliesPlugin.so", &library, &pack));
    auto run = reinterpret_cast<RunSystemSelectors>(GetProcAddress(static_cast<HMODULE>(library), "RunSystemSelectors"));
    ASSERT_NE(run, nullptr);
    for (int i = 0; i < kAnswers; ++i) answers[i] = -12345;
    run(VEngine::GetCallBack(), answers);
    hookBeforeUnload = TheCallBackState().progressRoutine;
    eventHookBeforeUnload = TheCallBackState().eventHook;
    ReleasePluginLibrary(library);
  }

  void* hookBeforeUnload = nullptr;
  void* eventHookBeforeUnload = nullptr;
};

TEST_F(SystemSelectors, APluginCallsThemInAClientAndItsHooksGoWhenItUnloads) {
  int32_t answers[kAnswers];
  RunPlugin(false, answers);
  const int32_t expected[kAnswers] = {0, 2, 1, 5, 2, 1, -2, 0, 0, 8080, 0, kBadParameterBlock, 1, kBadParameterBlock};
  for (int i = 0; i < kAnswers; ++i) EXPECT_EQ(answers[i], expected[i]) << kWhat[i];
  EXPECT_NE(hookBeforeUnload, nullptr);
  EXPECT_NE(eventHookBeforeUnload, nullptr);
  EXPECT_EQ(TheCallBackState().progressRoutine, nullptr) << "the progress hook left with its library";
  EXPECT_EQ(TheCallBackState().eventHook, nullptr) << "the event hook left with its library";
}

TEST_F(SystemSelectors, InTheServerTheEventHookIsNotServed) {
  int32_t answers[kAnswers];
  RunPlugin(true, answers);
  EXPECT_EQ(answers[8], -1);
  EXPECT_EQ(answers[1], 2);
  EXPECT_EQ(answers[9], 8080);
}

TEST_F(SystemSelectors, AHookOutsideThePluginStaysWhenItUnloads) {
  static int programValue = 0;
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(&programValue);
  DispatchEngineCallBack(436, &block);
  void* library = nullptr;
  PluginPackEntry pack = nullptr;
  ASSERT_TRUE(BindPluginLibrary(Q9_TEST_PLUGINS "FamiliesPlugin.so", &library, &pack));
  ReleasePluginLibrary(library);
  EXPECT_EQ(TheCallBackState().eventHook, &programValue);
}

TEST_F(SystemSelectors, TheProcessMarkAndTheHookKinds) {
  EngineBlock block;
  block.first = -1;
  DispatchEngineCallBack(135, &block);
  EXPECT_EQ(TheCallBackState().processMark, -1);
  block = EngineBlock{};
  block.first = 30000;
  DispatchEngineCallBack(135, &block);
  EXPECT_TRUE(TheCallBackState().markedProcesses.empty()) << "a number past the processes marks nothing";
  TheCallBackState().printingForm = true;
  block = EngineBlock{};
  block.first = 2;
  block.second = 1234;
  DispatchEngineCallBack(168, &block);
  EXPECT_EQ(block.error, -3) << "no form-printing hook while a form prints";
  EXPECT_EQ(TheCallBackState().formPrintingRoutine, nullptr);
}

}  // namespace

namespace {

TEST(SerialSendSelector, WithoutAChannelTheSendFailsAndNothingIsReceived) {
  struct Case { const char* text; int16_t error; };
  const Case kCases[] = {{"", 0}, {"hello", 1}};
  for (const Case& c : kCases) {
    EngineBlock block;
    block.text[0] = uint8_t(std::strlen(c.text));
    std::memcpy(block.text + 1, c.text, block.text[0]);
    DispatchEngineCallBack(564, &block);
    EXPECT_EQ(block.error, c.error) << '"' << c.text << '"';
  }
  EngineBlock receive;
  receive.text[0] = 3;
  DispatchEngineCallBack(563, &receive);
  EXPECT_EQ(receive.error, 0);
  EXPECT_EQ(receive.text[0], 0) << "nothing received without a channel";
}

}  // namespace

namespace {

TEST(DatabaseParameterSelector, ReadingTheParameterIsServedInTheServer) {
  SetProgramIsServer(true);
  EngineBlock block;
  block.first = 0;
  DispatchEngineCallBack(554, &block);
  EXPECT_EQ(block.error, 0) << "served, not -1";
  SetProgramIsServer(false);
}

}  // namespace

namespace {

void Forever() {
  for (;;) YieldToScheduler();
}

TEST(WindowServiceSelectors, APluginsWindowIsMadeAndWindowsAreLentAndGivenBack) {
  InitSchedulerSettings();
  const int16_t owner = CreateProcessFiber(Forever, 4, 64 * 1024, true);
  const int16_t borrower = CreateProcessFiber(Forever, 4, 64 * 1024, true);
  ASSERT_GT(owner, 0);
  ASSERT_GT(borrower, 0);
  TbPort* saved = TbGetPort();
  const TbRect bounds{60, 60, 160, 260};
  EngineBlock block;
  block.first = reinterpret_cast<intptr_t>(&bounds);
  block.text[0] = 4;
  std::memcpy(block.text + 1, "Tool", 4);
  block.second = 0;
  DispatchEngineCallBack(379, &block);
  ASSERT_EQ(block.error, 0);
  auto window = reinterpret_cast<TbWindowPtr>(block.handle);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TbGetPort(), &window->port) << "the new window is the current port";
  SetWindowProcess(window, owner);

  struct Case { intptr_t from, to; uint8_t giveBack; int16_t error; int16_t ownerAfter; };
  const Case kCases[] = {{owner, borrower, 0, 0, borrower}, {owner, borrower, 1, 0, owner},
                         {owner, 999, 0, kBadParameterBlock, owner}, {owner, owner, 0, kBadParameterBlock, owner}};
  for (const Case& c : kCases) {
    block = EngineBlock{};
    block.first = c.from;
    block.second = c.to;
    block.flag = c.giveBack;
    DispatchEngineCallBack(408, &block);
    EXPECT_EQ(block.error, c.error) << c.from << " to " << c.to << " back " << int(c.giveBack);
    EXPECT_EQ(GetWindowOwner(window), c.ownerAfter) << c.from << " to " << c.to << " back " << int(c.giveBack);
  }
  block = EngineBlock{};
  DispatchEngineCallBack(379, &block);
  EXPECT_EQ(block.error, kBadParameterBlock) << "a window without bounds";
  EXPECT_EQ(block.handle, 0);
  TbSetPort(saved);
  TbDisposeWindow(window);
  DisposeSchedulerTables();
}

}  // namespace

namespace {

using RunRemainingSelectors = void (*)(EngineCallBackProc entry, int32_t* answers, void* dialog);
constexpr int kRemaining = 11;
const unsigned char kDialogForm[] = "\x05" "Alert";

const char* const kRemainingWhat[kRemaining] = {
    "175 with a port", "175 with port 0", "177 only reading", "177 after 30 s", "177 after none",
    "177 past the ticks' range", "170", "171", "363 on an address that is no dialog", "363 on the dialog",
    "136"};

uint16_t gPortSet = 0;
int32_t gTimeOutTicks = 18000;

// The plug-in gives the web server its port, time-out and hooks, closes a dialog's window and asks
// the program to quit; the hooks go when it unloads, an address that is no dialog is refused.
TEST(RemainingSelectors, APluginCallsThemAndItsWebHooksGoWhenItUnloads) {
  for (const bool server : {false, true}) {
    SCOPED_TRACE(server ? "in the server" : "in a client");
    SetProgramIsServer(server);
    gPortSet = 0;
    gTimeOutTicks = 18000;
    InstallHook<ShellSelectorServices>({.setWebServerPort = [](uint16_t port) { gPortSet = port; },
                                        .webTimeOut = [] { return gTimeOutTicks; },
                                        .setWebTimeOut = [](int32_t ticks) { gTimeOutTicks = ticks; }});
    DialogTestForm forms;
    DialogContext* dialog =
        BuildDialog(kDialogForm, kDialogForm, 1, 0, nullptr, 1, 0, false, NewDialogContext(true), false);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(DialogWindow(dialog), nullptr);
    void* library = nullptr;
    PluginPackEntry pack = nullptr;
    ASSERT_TRUE(BindPluginLibrary(Q9_TEST_PLUGINS "FamiliesPlugin.so", &library, &pack));
    auto run = reinterpret_cast<RunRemainingSelectors>(
        GetProcAddress(static_cast<HMODULE>(library), "RunRemainingSelectors"));
    ASSERT_NE(run, nullptr);
    int32_t answers[kRemaining];
    for (int32_t& a : answers) a = -12345;
    run(VEngine::GetCallBack(), answers, dialog);
    const int32_t expected[kRemaining] = {0, kBadParameterBlock, 300, 30, 0, kBadParameterBlock, 0, 0,
                                          kBadParameterBlock, 0, 0};
    for (int i = 0; i < kRemaining; ++i) EXPECT_EQ(answers[i], expected[i]) << kRemainingWhat[i];
    EXPECT_EQ(gPortSet, 8123);
    EXPECT_EQ(DialogWindow(dialog), nullptr) << "363 disposed of the dialog's window";
    EXPECT_TRUE(IsDialogContext(dialog)) << "the context stays its owner's";
    EXPECT_TRUE(ApplicationQuitRequested()) << "136 asked the program to quit";
    CurrentSystemState().shell.quitRequested = false;
    const CallBackState& state = TheCallBackState();
    EXPECT_NE(state.webHooks[0], nullptr);
    EXPECT_NE(state.webHooks[7], nullptr);
    EXPECT_EQ(state.webHookWord, 7);
    EXPECT_EQ(state.webHookValue, 5);
    ReleasePluginLibrary(library);
    for (void* hook : TheCallBackState().webHooks) EXPECT_EQ(hook, nullptr) << "the web hooks left with the plug-in";
    CloseDialog(dialog, false);
    EXPECT_FALSE(IsDialogContext(dialog));
    InstallHook<ShellSelectorServices>({});
    ResetCallBackState();
  }
  SetProgramIsServer(false);
}

}  // namespace

namespace {

using RunPluginSettingSelectors = void (*)(EngineCallBackProc entry, int32_t* answers);
constexpr int kSettings = 15;

const char* const kSettingsWhat[kSettings] = {
    "23's command list", "169's id", "169's data word", "169's kind of code", "169's resource file",
    "169's entry", "169's name length", "169's name's first letter", "169 with 0: the name", "169 with 0: the id",
    "69's address", "593's error", "593's handle", "599 on a record", "599 on an address that is no handle"};

// A plug-in learns of itself and the table while it is being called, in a client and in the server.
TEST(PluginSettingSelectors, APluginLearnsOfItselfAndDisposesOfAnAreaRecord) {
  for (const bool server : {false, true}) {
    SCOPED_TRACE(server ? "in the server" : "in a client");
    SetProgramIsServer(server);
    void* library = nullptr;
    PluginPackEntry pack = nullptr;
    ASSERT_TRUE(BindPluginLibrary(Q9_TEST_PLUGINS "FamiliesPlugin.so", &library, &pack));
    PluginEntry e{};
    std::memcpy(e.name, "\x08" "Families", 9);
    e.resFile = -1;
    e.commandList = 4321;
    e.active = 1;
    e.number = 15007;
    e.dataWord = 606;
    e.library = library;
    e.entry = reinterpret_cast<void*>(pack);
    const int16_t number = AddPluginEntry(e);
    ASSERT_EQ(number, 1);
    auto run = reinterpret_cast<RunPluginSettingSelectors>(
        GetProcAddress(static_cast<HMODULE>(library), "RunPluginSettingSelectors"));
    ASSERT_NE(run, nullptr);
    int32_t answers[kSettings];
    for (int32_t& a : answers) a = -12345;
    const int16_t saved = CurrentPlugInNumber;
    CurrentPlugInNumber = number;  // as a call of the plug-in sets it
    {
      MemoryBudget budget(int64_t(1) << 20);
      const int32_t before = TbFreeMem();
      run(VEngine::GetCallBack(), answers);
      EXPECT_EQ(TbFreeMem(), before) << "599 freed the record and the handle it held";
    }
    CurrentPlugInNumber = saved;
    const int32_t expected[kSettings] = {4321, 15007, 606, 1, -1, 1, 8, 'F', 0, 0, 1, -108, 0, 0,
                                         kBadParameterBlock};
    for (int i = 0; i < kSettings; ++i) EXPECT_EQ(answers[i], expected[i]) << kSettingsWhat[i];
    ClearPluginTable();
    ReleasePluginLibrary(library);
  }
  SetProgramIsServer(false);
}

// The bridge's alert of an object in use reaches the structure editor's alert in the client with the
// object's type, number and name, and shows nothing in the server; neither program has a picture
// editor to give a picture back.
TEST_F(SystemSelectors, TheObjectInUseAlertIsTheClientsAndNoPictureEditorAnswers) {
  static std::string shown;
  shown.clear();
  const DesignAlertServices saved = Installed<DesignAlertServices>();
  InstallHook<DesignAlertServices>(DesignAlertServices{
      .alertObjectAlreadyEdited = [](const unsigned char* name, uint32_t type, int16_t id) {
        shown = std::string(reinterpret_cast<const char*>(name + 1), name[0]) + " " + std::to_string(type) + " " +
                std::to_string(id);
      }});
  VText name;
  name.FromCString("Customers", kCharSetMac);
  for (bool server : {false, true}) {
    SetProgramIsServer(server);
    shown.clear();
    VEngine::AlertObjectInUse(TbFourCC("FOQ9"), 12, name);
    EXPECT_EQ(shown, server ? "" : "Customers " + std::to_string(TbFourCC("FOQ9")) + " 12") << server;
    TbHandle picture = TbNewHandle(8);
    EXPECT_EQ(VEngine::OpenPictureEditor(picture, 0, name), nullptr) << server;
    TbDisposeHandle(picture);
  }
  InstallHook<DesignAlertServices>(saved);
}

}  // namespace

namespace {

int16_t UseSharedResFile(bool open) {
  EngineBlock block;
  block.flag = open ? 1 : 0;
  DispatchEngineCallBack(kSelUseSharedResFile, &block);
  return int16_t(block.first);
}

}  // namespace

// The program's shared resource file through 334: opened by the first request, the same file for
// every request, and closed by the last release when a request opened it; a file the program had
// open already stays open; the bridge's file is that file.
TEST_F(SystemSelectors, TheSharedResourceFileIsCountedAndClosedByItsLastReleaseWhenARequestOpenedIt) {
  if (AuxiliaryResFile > 0) {
    TbCloseResFile(AuxiliaryResFile);
    AuxiliaryResFile = -1;
  }
  EXPECT_EQ(UseSharedResFile(true), 0) << "the client's lists name no shared file";
  EXPECT_EQ(TheCallBackState().sharedResFileUsers, 0);
  // The program's list 2 names the companion file, as the server's resources do.
  TempFolder folder;
  const int16_t names = CreateOpenResFile(folder.Path() + "/names.rsrc");
  ASSERT_NE(names, -1);
  TbAddResource(MakeStringList({"Q9 Server", "Q9 Server"}), kTbTypeStringList, 2, nullptr);
  const int16_t first = UseSharedResFile(true);
  ASSERT_GT(first, 0) << "the companion file beside the test program";
  EXPECT_EQ(UseSharedResFile(true), first);
  EXPECT_EQ(UseSharedResFile(false), 0);
  EXPECT_EQ(AuxiliaryResFile, first) << "one user left";
  UseSharedResFile(false);
  EXPECT_EQ(AuxiliaryResFile, -1) << "the last release closes what a request opened";
  UseSharedResFile(false);
  EXPECT_EQ(TheCallBackState().sharedResFileUsers, 0) << "a release too many counts nothing";

  ASSERT_GT(OpenAuxiliaryResourceFile(), 0);
  const int16_t programs = AuxiliaryResFile;
  VMacResFile* file = VEngine::OpenAuxResFile();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetRefNum(), programs);
  VEngine::CloseAuxResFile();
  EXPECT_EQ(AuxiliaryResFile, programs) << "the program's own file stays open";
  TbCloseResFile(AuxiliaryResFile);
  AuxiliaryResFile = -1;
  TbCloseResFile(names);
}
