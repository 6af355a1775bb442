// The explorer of a client against a real server (a process of its own), opened from the Design menu
// and driven by injected events on the headless screen: a project method made through the new-method
// dialog, renamed in place in the methods list, put into the trash and taken out again; after each
// step a second client reads the method list from the server. A guest's change of the list is refused.
// The lower part collapsed and expanded again, the mode kept in the user's record; the groups page's
// New pop-up. The explorer is a window of the design process, fed its events by that process's loop:
// the form editor beside it takes its own events.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/connection/ClientOpening.h"
#include "app/shell/CompilerCommands.h"
#include "app/shell/UserCommandsProvider.h"
#include "app/shell/UserModeWindow.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/structure/DesignEnvironment.h"
#include "design/structure/DesignExport.h"
#include "design/structure/ExplorerState.h"
#include "design/structure/ExplorerTrash.h"
#include "design/structure/ExplorerWindow.h"
#include "design/structure/GroupMgr.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/tests/ToolkitObjects.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "language/core/MethodLookup.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbWindows.h"
#include "server/requests/ServerSessionServices.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/graphics/ImageDecoders.h"
#include "server/requests/tests/TestServer.h"
#include "tests/LanguageProcess.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/grids/tests/InputScript.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/VSystem.h"

namespace {

bool gSecondTable = false;  // the structure holds Orders beside Customers
bool gToolkitObjects = false;  // and the group "Toolkit" of the toolkit's objects

int16_t Admit(const std::string& name, const std::string&, int16_t* user) {
  *user = name == "Designer" ? 1 : 5;
  return 0;
}
ServerSessionServices gSessions{
    .checkSessionUser = Admit,
    .connectionOpened = [](int32_t, int32_t, int32_t) { return int32_t(0); },
    .connectionClosed = [](int32_t, int32_t, int32_t) {},
};

// In the server's process: one table and an empty method list.
void MakeStructureOf(const std::string& folder, bool secondTable) {
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec((folder + "/Base.Q9B").c_str(), &spec);
  const int16_t ref = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  UsePseudoResFile(ref);
  InitEmptyStructure(0);
  int16_t table = 0, field = 0;
  AddTableResources(0, reinterpret_cast<const unsigned char*>("\x09" "Customers"), false, true, 20, 20, &table);
  AddFieldToTable(0, table, 0, reinterpret_cast<const unsigned char*>("\x04" "Name"), kFieldAlpha, 20,
                  kNewFieldFlags, &field);
  if (secondTable) {
    AddTableResources(0, reinterpret_cast<const unsigned char*>("\x06" "Orders"), false, true, 320, 20, &table);
    AddFieldToTable(0, table, 0, reinterpret_cast<const unsigned char*>("\x03" "Sum"), kFieldLong, 0, kNewFieldFlags,
                    &field);
    // A menu of one item: its count, its title at byte 2, the item's text at 24 and its method's name.
    std::vector<uint8_t> menu(24 + 86, 0);
    menu[0] = 1;
    std::memcpy(menu.data() + 2, "\x04" "File", 5);
    std::memcpy(menu.data() + 24, "\x04" "Quit", 5);
    std::memcpy(menu.data() + 56, "\x06" "DoQuit", 7);
    WriteNewPseudoResource(menu.data(), int32_t(menu.size()), TbFourCC("MENQ"), 3, 0);
  }
  if (gToolkitObjects) toolkit_objects::WriteToolkitObjects();
  UpdatePseudoResFile(ref);
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(ref));
}
void MakeStructure(const std::string& folder) { MakeStructureOf(folder, false); }
void MakeStructureOfTwoTables(const std::string& folder) { MakeStructureOf(folder, true); }

// The method names of the server's list, as another client reads them.
std::vector<std::string> ServersMethods(TestClient& other) {
  const Reply r = other.Send(kRequestGetResource, Fields().L(gServerStructureRef).L(int32_t(kMethodListType)).W(0).W(0));
  std::vector<std::string> names;
  if (r.status != 0 || r.data.size() < 4) return names;
  const size_t bytes = r.data.size() - 4;  // its stamp follows
  for (size_t at = 0; at + kMethodEntrySize <= bytes; at += kMethodEntrySize)
    names.emplace_back(reinterpret_cast<const char*>(r.data.data() + at + 1), r.data[at]);
  return names;
}

std::string LineText(HierList* list, int32_t line) {
  UpdateHierListLines(list);
  HierItem item = GetHierListLineItem(list, line);
  unsigned char text[256] = {0};
  if (item) GetHierListItemText(item, text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The lines the explorer's current page shows.
int32_t Lines() {
  HierList* list = TheExplorer() ? TheExplorer()->CurrentList() : nullptr;
  if (!list) return -1;
  UpdateHierListLines(list);
  return list->lineCount;
}

// A click on the screen inside a window, at a point of its content.
void InjectClickIn(TbWindowPtr window, TbPoint local) {
  TbRect content{};
  TbGetWindowContentRect(window, &content);
  const DisplayPoint at{.v = int16_t(content.top + local.v), .h = int16_t(content.left + local.h)};
  DisplayInjectMouseDown(at);
  DisplayInjectMouseUp(at);
}

TbPoint Middle(const TbRect& r) { return TbPoint{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)}; }

class ExplorerClient : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    SetAlertsAllowed(false);
    gVSystem = &fSystem;
    SetProgramIsServer(false);
    PseudoResOnServer = false;
    InitPseudoResources();
    ForgetTableDescriptors();
    settings.session = &gSessions;
    settings.describeIn = gSecondTable ? MakeStructureOfTwoTables : MakeStructure;
    server = std::make_unique<TestServer>(settings);
    ASSERT_TRUE(server->started);
    ASSERT_EQ(OpenClientDatabase({server->Address(), false, "Designer", ""}, root.Path(), &database), 0)
        << (database.failedStep ? database.failedStep : "");
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    if (DesignProcessRunning()) {
      QuitDesign();
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (DesignProcessRunning() && std::chrono::steady_clock::now() < end) RunSchedulerPass(true);
    }
    ResetExplorerState();
    CloseClientDatabase(database);
    if (server) {
      EXPECT_EQ(server->Stop(), 0);
    }
    ForgetTableDescriptors();
    PseudoResOnServer = true;
    InitPseudoResources();
    gVSystem = nullptr;
    LanguageProcessFixture::TearDown();
  }

  using Step = std::function<bool()>;
  // The explorer as the Design menu opens it, each step taken once the screen has nothing pending; the
  // design process opens it and feeds it its events, until a step closes it.
  void RunExplorer(std::vector<Step> steps) {
    const int16_t n = Spawn([](LanguageTask*) { DoUserMenuChoice((int32_t(kDesignMenuId) << 16) | kDesignExplorerItem); });
    ASSERT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    size_t next = 0;
    bool opened = false;
    while (std::chrono::steady_clock::now() < limit && (ProcessIsAlive(n) || !opened || Explorer())) {
      RunSchedulerPass(true);
      opened = opened || (Explorer() && Explorer()->IsOpen());
      // A step waits for the design process to wait for events: a click that asks the server for a
      // page is not taken until its answer came.
      const int16_t state = GetProcessState(DesignProcessNumber());
      const bool idle = state == kProcessStateWaitingEvent || state == kProcessStateHidden;
      if (next < steps.size() && idle && Explorer() && Explorer()->IsOpen() && DisplayPendingInputCount() == 0 &&
          !TbEventAvail(kTbEveryEvent, nullptr) && steps[next]())
        ++next;
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(Explorer(), nullptr) << "the explorer did not close; steps done: " << next;
    EXPECT_EQ(next, steps.size());
  }
  static ExplorerWindow* Explorer() { return TheExplorer(); }
  // A page button's click has been taken once the explorer shows that page.
  static Step OnPage(int16_t page) {
    return [page] { return Explorer()->Page() == page; };
  }
  static TbRect ObjectRect(VDialQ9* dialog, const char* variable) {
    auto* form = static_cast<VFormContext*>(dialog->GetContext()->form);
    VFormObject* object = form ? form->FindFormObjectByVariable(variable) : nullptr;
    if (!object) return TbRect{};
    const auto& r = object->GetRecord()->rect;
    return TbRect{int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)};
  }
  // The explorer brought to the front first: a method editor may have opened over it.
  static Step Click(const char* variable) {
    return [variable] {
      if (!ExplorerInFront()) return false;
      InjectClickIn(Explorer()->GetNativeWindow(), Middle(ObjectRect(Explorer(), variable)));
      return true;
    };
  }
  static bool Hidden(const char* variable) {
    auto* form = static_cast<VFormContext*>(Explorer()->GetContext()->form);
    VFormObject* object = form ? form->FindFormObjectByVariable(variable) : nullptr;
    return !object || object->GetRecord()->IsHidden();
  }
  static bool ExplorerInFront() {
    if (TbFrontWindow() == Explorer()->GetNativeWindow()) return true;
    Explorer()->BringToFront();
    return false;
  }
  static Step ClickLine(int32_t line) {
    return [line] {
      if (!ExplorerInFront()) return false;
      HierList* list = Explorer()->CurrentList();
      TbRect row{};
      if (!list || list->lineHeight <= 0 || !GetHierListLineGeometry(list, line, &row, nullptr)) return false;
      InjectClickIn(Explorer()->GetNativeWindow(), Middle(row));
      return true;
    };
  }
  // Waits out the double-click time, so that the next press on the selected line edits it.
  static Step Pause() {
    return [] {
      static uint32_t since = 0;
      if (since == 0) since = VSystem::GetTicks();
      if (VSystem::GetTicks() - since <= VSystem::GetDoubleClickTime() + 2) return false;
      since = 0;
      return true;
    };
  }
  // The pop-up button pressed, and released on its menu's row of that item below the button.
  static Step PopUpChoice(const char* button, int16_t item) {
    return [button, item] {
      if (!ExplorerInFront()) return false;
      TbRect content{};
      TbGetWindowContentRect(Explorer()->GetNativeWindow(), &content);
      const TbRect place = ObjectRect(Explorer(), button);
      const DisplayPoint at{int16_t(content.top + (place.top + place.bottom) / 2), int16_t(content.left + place.left + 10)};
      DisplayInjectMouseDown(at);
      const DisplayPoint release{int16_t(content.top + place.bottom + (item - 1) * kTbPopUpItemHeight + kTbPopUpItemHeight / 2),
                                 int16_t(at.h + 4)};
      DisplayMoveMouse(release);
      DisplayInjectMouseUp(release);
      return true;
    };
  }
  // A click on the close box of the window in front (found along its title band).
  static Step ClickCloseBox(TbWindowPtr (*window)()) {
    return [window] {
      TbWindowPtr w = window();
      if (!w) return false;
      if (TbFrontWindow() != w) {
        TbSelectWindow(w);
        return false;
      }
      TbRect content{};
      TbGetWindowContentRect(w, &content);
      for (int16_t v = int16_t(content.top - 20); v < content.top; ++v)
        for (int16_t h = content.left; h < content.left + 40; ++h) {
          TbWindowPtr hit = nullptr;
          if (TbFindWindow(TbPoint{v, h}, &hit) == kTbInGoAway && hit == w) {
            DisplayInjectMouseDown(DisplayPoint{.v = v, .h = h});
            DisplayInjectMouseUp(DisplayPoint{.v = v, .h = h});
            return true;
          }
        }
      ADD_FAILURE() << "no close box";
      return true;
    };
  }
  static Step Type(std::string text) {
    return [text] {
      for (char c : text) {
        DisplayInjectKeyDown(uint8_t(c), 0);
        DisplayInjectKeyUp(uint8_t(c), 0);
      }
      return true;
    };
  }
  // In the modal dialog in front (the new-method dialog).
  static Step InFrontDialog(std::function<bool(VDialQ9*)> act) {
    return [act] {
      DialogContext* context = GetWindowDialogContext(TbFrontWindow());
      VDialQ9* dialog = context ? VDialQ9::GetBoundObject(context) : nullptr;
      return dialog && dialog != Explorer() && act(dialog);
    };
  }
  // Waits until the current page's line shows the text (the operations wait for the server).
  static Step LineIs(int32_t line, std::string text) {
    return [line, text] { return LineText(Explorer()->CurrentList(), line) == text; };
  }
  static Step Check(std::function<void()> check) {
    return [check] {
      check();
      return true;
    };
  }

  VSystem fSystem;
  TempFolder root;
  TestServerSettings settings;
  std::unique_ptr<TestServer> server;
  ClientDatabase database;
};

TEST_F(ExplorerClient, AMethodMadeRenamedTrashedAndRestoredInTheExplorerIsTheServersAtEachStep) {
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  int16_t made = 0;  // the new method's number
  RunExplorer({
      [] { return Explorer()->Page() != 0; },  // the opening done
      Check([] { EXPECT_EQ(Explorer()->Page(), kPageForms) << "a user's first opening"; }),
      Click("BtnExploMethods"),
      OnPage(kPageMethods),
      Check([] { EXPECT_EQ(Explorer()->Page(), kPageMethods); }),
      Check([] {
        EXPECT_EQ(LineText(Explorer()->CurrentList(), 1), "Database Methods") << "first, collapsed";
        EXPECT_EQ(LineText(Explorer()->CurrentList(), 2), "Project Methods");
      }),
      ClickLine(2),
      Check([] {
        EXPECT_TRUE(Explorer()->IsObjectEnabled("btNewMethod")) << "the project methods' folder";
        EXPECT_TRUE(Hidden("bNew")) << "the pop-up takes its place";
      }),
      PopUpChoice("btNewMethod", 1),
      InFrontDialog([](VDialQ9* dialog) {
        if (dialog->GetVariableText("NameProc").empty()) return false;  // not filled yet
        EXPECT_EQ(dialog->GetVariableText("NameProc"), "Method1") << "the proposed name";
        dialog->SetVariableText("NameProc", "  Tally  ");
        InjectClickIn(dialog->GetNativeWindow(), Middle(ObjectRect(dialog, "bOK")));
        return true;
      }),
      LineIs(3, "Tally"),
      Check([&] {
        made = ProjectMethodCount() > 0 ? ProjectMethodNumberAt(1) : 0;
        EXPECT_GT(made, 0);
        EXPECT_EQ(ServersMethods(other), std::vector<std::string>{"Tally"}) << "trimmed, on the server";
        EXPECT_EQ(LineText(Explorer()->CurrentList(), 3), "Tally") << "under the folder";
      }),
      ClickLine(3),
      Pause(),
      ClickLine(3),  // a press on the selected line edits it once no second press follows
      Pause(),
      Type("Count\r"),
      LineIs(3, "Count"),
      Check([&] {
        EXPECT_EQ(ServersMethods(other), std::vector<std::string>{"Count"}) << "renamed in place";
        EXPECT_EQ(LineText(Explorer()->CurrentList(), 3), "Count");
      }),
      ClickLine(3),
      [] { return Explorer()->IsObjectEnabled("bDel"); },
      Click("bDel"),
      [] { return Lines() == 3; },
      Check([&] {
        EXPECT_EQ(ServersMethods(other), std::vector<std::string>{"(Count)"}) << "in the trash";
        EXPECT_EQ(Lines(), 3) << "only the folders are left (database methods, project methods, tables)";
      }),
      Click("BtnExploTrash"),
      OnPage(kPageTrash),
      Check([] { EXPECT_EQ(LineText(Explorer()->CurrentList(), 1), "(Count)"); }),
      ClickLine(1),
      [] { return Explorer()->IsObjectEnabled("bRestore"); },
      Click("bRestore"),
      [] { return Lines() == 0; },
      Check([&] {
        EXPECT_EQ(ServersMethods(other), std::vector<std::string>{"Count"}) << "out of the trash";
        EXPECT_EQ(Lines(), 0);
      }),
      Check([] { Explorer()->Cancel(); }),
  });
  EXPECT_EQ(TheExplorer(), nullptr);
  // The second client of the server sees the list as the first one left it.
  EXPECT_EQ(ServersMethods(other), std::vector<std::string>{"Count"});
  const Reply trash = other.Send(kRequestGetResource, Fields().L(gServerStructureRef).L(int32_t(kGroupType)).W(0).W(0));
  ASSERT_EQ(trash.status, 0) << "the trash's members are the server's too";
  ASSERT_GE(trash.data.size(), 4u + 4u);
  int16_t words[2] = {};
  std::memcpy(words, trash.data.data(), 4);
  EXPECT_EQ(words[0], 252);
  EXPECT_EQ(words[1], -1) << "the trash is empty again";
  const Reply state = other.Send(kRequestGetResource, Fields().L(gServerStructureRef).L(int32_t(TbFourCC("expl"))).W(-1).W(0));
  ASSERT_EQ(state.status, 0) << "the Designer's explorer record";
  ASSERT_GE(state.data.size(), 22u);
  int16_t page = 0;
  std::memcpy(&page, state.data.data() + 10, 2);
  EXPECT_EQ(page, kPageTrash) << "the page it closed on";
}

// While the new-method dialog runs over it (a modal loop of one of its hooks), a part of the explorer
// that needs drawing again is drawn by its form, not left as the screen had it.
TEST_F(ExplorerClient, APartOfTheExplorerUncoveredWhileTheNewMethodDialogRunsIsDrawnAgain) {
  static constexpr uint32_t kMarker = 0xFF0000;
  static TbRect marked{};      // the explorer's part painted over (window coordinates)
  static DisplayPoint at{};    // its middle on the screen
  static uint32_t drawn = 0;   // that pixel as the explorer drew it
  RunExplorer({
      [] { return Explorer()->Page() != 0; },
      Click("BtnExploMethods"),
      OnPage(kPageMethods),
      ClickLine(2),
      PopUpChoice("btNewMethod", 1),
      InFrontDialog([](VDialQ9* dialog) {
        if (dialog->GetVariableText("NameProc").empty()) return false;
        // A page button that the dialog does not cover.
        TbWindowPtr window = Explorer()->GetNativeWindow();
        TbRect content{};
        TbGetWindowContentRect(window, &content);
        for (const char* button : {"BtnExploTrash", "BtnExploTables", "BtnExploForms", "BtnExploMethods"}) {
          const TbPoint middle = Middle(ObjectRect(Explorer(), button));
          TbWindowPtr under = nullptr;
          const TbPoint global{int16_t(content.top + middle.v), int16_t(content.left + middle.h)};
          if (TbFindWindow(global, &under) != kTbInContent || under != window) continue;
          marked = TbRect{int16_t(middle.v - 3), int16_t(middle.h - 3), int16_t(middle.v + 3), int16_t(middle.h + 3)};
          at = DisplayPoint{.v = global.v, .h = global.h};
          break;
        }
        if (marked.bottom == 0) {
          ADD_FAILURE() << "the dialog covers every page button";
          return true;
        }
        drawn = DisplayGetScreenPixel(at.h, at.v);
        EXPECT_NE(drawn, kMarker);
        TbPort* saved = TbGetPort();
        TbSetPort(&window->port);
        const TbRGBColor red{0xFFFF, 0, 0};
        TbRGBForeColor(&red);
        TbPaintRect(&marked);
        TbSetPort(saved);
        EXPECT_EQ(DisplayGetScreenPixel(at.h, at.v), kMarker) << "painted over";
        TbInvalWindowRect(window, &marked);
        return true;
      }),
      [] { return TbEmptyRgn(Explorer()->GetNativeWindow()->updateRgn); },
      InFrontDialog([](VDialQ9* dialog) {
        EXPECT_EQ(DisplayGetScreenPixel(at.h, at.v), drawn) << "drawn again while the dialog runs";
        dialog->Cancel();
        return true;
      }),
      Check([] { Explorer()->Cancel(); }),
  });
}

// The server's table names (32-byte entries).
std::vector<std::string> ServersTables(TestClient& other) {
  const Reply r = other.Send(kRequestGetResource, Fields().L(gServerStructureRef).L(int32_t(kStructureNamesType)).W(0).W(0));
  std::vector<std::string> names;
  if (r.status != 0 || r.data.size() < 4) return names;
  for (size_t at = 0; at + kTableNameSlot <= r.data.size() - 4; at += kTableNameSlot)
    names.emplace_back(reinterpret_cast<const char*>(r.data.data() + at + 1), r.data[at]);
  return names;
}

class ExplorerClientOfTwoTables : public ExplorerClient {
 protected:
  void SetUp() override {
    gSecondTable = true;
    ExplorerClient::SetUp();
  }
  void TearDown() override {
    ExplorerClient::TearDown();
    gSecondTable = false;
  }
};

TEST_F(ExplorerClientOfTwoTables, ATableDeletedOnTheTablesPageGoesIntoTheTrashOnTheServerAndComesBack) {
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  RunExplorer({
      [] { return Explorer()->Page() != 0; },
      Click("BtnExploTables"),
      OnPage(kPageTables),
      Check([] {
        EXPECT_EQ(LineText(Explorer()->CurrentList(), 1), "Customers");
        EXPECT_EQ(LineText(Explorer()->CurrentList(), 2), "Orders");
      }),
      ClickLine(2),
      [] { return Explorer()->IsObjectEnabled("bDel"); },
      Click("bDel"),
      [] { return Lines() == 1; },
      Check([&] {
        EXPECT_EQ(ServersTables(other), (std::vector<std::string>{"Customers", "(Orders)"})) << "in the trash";
      }),
      ClickLine(1),
      Check([] { EXPECT_FALSE(Explorer()->IsObjectEnabled("bDel")) << "the last table outside the trash stays"; }),
      Click("BtnExploTrash"),
      OnPage(kPageTrash),
      ClickLine(1),
      // The line's selection enables the button in a pass of its own.
      [] { return Explorer()->IsObjectEnabled("bRestore"); },
      Click("bRestore"),
      [] { return Lines() == 0; },
      Check([&] { EXPECT_EQ(ServersTables(other), (std::vector<std::string>{"Customers", "Orders"})); }),
      Check([] { Explorer()->Cancel(); }),
  });
}

// Command-9's export on a client: the structure is the server's, the files go to the folder given,
// one per table of the server's structure, and hold what the server holds.
TEST_F(ExplorerClientOfTwoTables, TheDesignExportOfAClientWritesTheServersTablesAndMenus) {
  TempFolder out;
  const std::vector<std::string> written = ExportDesignResources(out.Path());
  EXPECT_EQ(written, (std::vector<std::string>{"MENUQ9", "Customers", "Orders", "ProjectMethods"}));
  for (const std::string& name : written) EXPECT_TRUE(std::filesystem::exists(out / name)) << name;
  std::vector<int16_t> ids;
  for (int16_t i = 1; i <= CountPseudoResources(TbFourCC("MENQ"), true); ++i) {
    int16_t id = 0;
    TbTypeCode type = 0;
    if (TbHandle h = GetIndPseudoResource(TbFourCC("MENQ"), i, true); h && GetPseudoResourceInfo(h, &id, &type))
      ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  ASSERT_FALSE(ids.empty()) << "a new structure's menus";
  TbFileSpec spec{};
  TbPathToFileSpec((out / "MENUQ9").c_str(), &spec);
  const int16_t previous = TbCurResFile();
  const int16_t file = TbOpenResFileSpec(&spec, 1);
  ASSERT_GT(file, 0);
  TbUseResFile(file);
  for (size_t n = 0; n < ids.size(); ++n) {
    TbHandle exported = TbGet1Resource(TbFourCC("MENQ"), int16_t(128 + n));
    TbHandle served = GetPseudoResource(TbFourCC("MENQ"), ids[n], true);
    ASSERT_TRUE(exported && served) << ids[n];
    ASSERT_EQ(TbGetHandleSize(exported), TbGetHandleSize(served));
    EXPECT_EQ(std::memcmp(*exported, *served, size_t(TbGetHandleSize(served))), 0) << "menu " << ids[n];
  }
  EXPECT_EQ(TbGet1Resource(TbFourCC("MENQ"), int16_t(128 + ids.size())), nullptr);
  TbCloseResFile(file);
  TbUseResFile(previous);
}

// New on the tables page: the design process makes the table over its own connection while the
// explorer, in the menu's process, goes on taking events; the list shows the table once it is made.
TEST_F(ExplorerClient, NewOnTheTablesPageMakesATableOnTheServerWithoutHoldingTheExplorer) {
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  RunExplorer({
      [] { return Explorer()->Page() != 0; },
      Click("BtnExploTables"),
      OnPage(kPageTables),
      Check([] {
        EXPECT_EQ(Lines(), 1);
        EXPECT_TRUE(Explorer()->IsObjectEnabled("bNew")) << "the design process runs";
      }),
      Click("bNew"),
      [] { return Lines() == 2; },
      Check([&] {
        const std::vector<std::string> tables = ServersTables(other);
        ASSERT_EQ(tables.size(), 2u);
        EXPECT_EQ(tables[0], "Customers");
        EXPECT_EQ(LineText(Explorer()->CurrentList(), 2), tables[1]) << "the list shows the server's new table";
        EXPECT_NE(TbFrontWindow(), TheStructureView().window) << "the explorer stays in front";
      }),
      Click("BtnExploMethods"),
      OnPage(kPageMethods),
      Check([] { Explorer()->Cancel(); }),
  });
}

// The user's explorer record as another client reads it from the server: the mode and the expanded
// window's rectangle.
struct ServersExplorerRecord {
  int16_t mode = 0;
  TbRect window{}, expanded{};
  int16_t splitter = 0;
};
ServersExplorerRecord ReadServersExplorerRecord(TestClient& other) {
  ServersExplorerRecord record;
  const Reply r = other.Send(kRequestGetResource, Fields().L(gServerStructureRef).L(int32_t(TbFourCC("expl"))).W(-1).W(0));
  if (r.status != 0 || r.data.size() < 22) return record;
  std::memcpy(&record.window, r.data.data(), 8);
  std::memcpy(&record.mode, r.data.data() + 8, 2);
  std::memcpy(&record.expanded, r.data.data() + 12, 8);
  std::memcpy(&record.splitter, r.data.data() + 20, 2);
  return record;
}

int16_t Height(const TbRect& r) { return int16_t(r.bottom - r.top); }

TEST_F(ExplorerClient, TheLowerPartCollapsesAndExpandsAgainAndTheModeIsKeptForTheNextOpening) {
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  int16_t expandedHeight = 0;
  RunExplorer({
      [] { return Explorer()->Page() != 0; },
      Check([&] {
        EXPECT_EQ(Explorer()->Mode(), 2) << "expanded before any record";
        EXPECT_EQ(Explorer()->GetVariableLong("plus"), 1);
        expandedHeight = Height(Explorer()->GetWindowBounds());
      }),
      Click("bplus"),
      [] { return Explorer()->Mode() == 1; },
      [&] { return Height(Explorer()->GetWindowBounds()) < expandedHeight; },
      Check([] {
        EXPECT_EQ(Explorer()->GetVariableLong("plus"), 0);
        EXPECT_TRUE(Hidden("explo_preview"));
        EXPECT_TRUE(Hidden("cShowb1"));
        const TbRect buttons = Explorer()->GetObjectRect("bplus");
        EXPECT_LE(Height(Explorer()->GetWindowBounds()), buttons.bottom + 8) << "the lists and their buttons only";
        Explorer()->Cancel();
      }),
  });
  const ServersExplorerRecord collapsed = ReadServersExplorerRecord(other);
  EXPECT_EQ(collapsed.mode, 1) << "the record on the server";
  EXPECT_EQ(Height(collapsed.expanded), expandedHeight) << "the expanded window kept while collapsed";
  EXPECT_LT(Height(collapsed.window), expandedHeight);
  RunExplorer({
      [] { return Explorer()->Page() != 0; },
      Check([&] {
        EXPECT_EQ(Explorer()->Mode(), 1) << "opened collapsed again";
        EXPECT_LT(Height(Explorer()->GetWindowBounds()), expandedHeight);
      }),
      Click("bplus"),
      [&] { return Height(Explorer()->GetWindowBounds()) == expandedHeight; },
      Check([] {
        EXPECT_EQ(Explorer()->Mode(), 2);
        EXPECT_EQ(Explorer()->GetVariableLong("plus"), 1);
        EXPECT_FALSE(Hidden("explo_preview")) << "the preview shown again";
        Explorer()->Cancel();
      }),
  });
  EXPECT_EQ(ReadServersExplorerRecord(other).mode, 2);
}

// The splitter between the buttons and the lower part, dragged down by the mouse, makes the lists taller
// and the lower part shorter by what it moved, the buttons going with it; its place is kept in the
// user's record and taken again at the next opening.
TEST_F(ExplorerClient, TheSplitterDraggedGivesTheListsTheLowerPartsHeightAndItsPlaceIsKept) {
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  constexpr int16_t kMoved = 40;
  std::unique_ptr<InputScript> script;
  TbRect list{}, lower{}, buttons{}, splitter{};
  auto dragSplitter = [&](int16_t by) {
    return [&, by] {
      if (!ExplorerInFront()) return false;
      TbRect content{};
      TbGetWindowContentRect(Explorer()->GetNativeWindow(), &content);
      const TbPoint at = Middle(ObjectRect(Explorer(), "explo_splitter"));
      const DisplayPoint press{.v = int16_t(content.top + at.v), .h = int16_t(content.left + at.h)};
      std::deque<DisplayPoint> path;
      for (int16_t step : {int16_t(2), int16_t(by / 2), by}) path.push_back({.v = int16_t(press.v + step), .h = press.h});
      script = std::make_unique<InputScript>(path);
      DisplayInjectMouseDown(press);
      return true;
    };
  };
  RunExplorer({
      [] { return Explorer()->Page() != 0; },
      Check([&] {
        EXPECT_EQ(Explorer()->SplitterPosition(), 0) << "where the form puts it before any record";
        EXPECT_FALSE(Hidden("explo_splitter"));
        list = ObjectRect(Explorer(), "explo_lh_group");
        lower = ObjectRect(Explorer(), "explo_preview");
        buttons = ObjectRect(Explorer(), "bplus");
        splitter = ObjectRect(Explorer(), "explo_splitter");
      }),
      dragSplitter(kMoved),
      [&] { return !VSystem::IsMouseButtonDown() && Explorer()->SplitterPosition() == kMoved; },
      Check([&] {
        EXPECT_EQ(ObjectRect(Explorer(), "explo_splitter").top, splitter.top + kMoved);
        EXPECT_EQ(Explorer()->GetVariableLong("vsplitterpos"), kMoved);
        const TbRect taller = ObjectRect(Explorer(), "explo_lh_group");
        EXPECT_EQ(taller.top, list.top);
        EXPECT_EQ(taller.bottom, list.bottom + kMoved) << "the list grows";
        const TbRect shorter = ObjectRect(Explorer(), "explo_preview");
        EXPECT_EQ(shorter.top, lower.top + kMoved) << "the lower part gives up its top";
        EXPECT_EQ(shorter.bottom, lower.bottom);
        EXPECT_EQ(ObjectRect(Explorer(), "bplus").top, buttons.top + kMoved) << "the buttons go with it";
        Explorer()->Cancel();
      }),
  });
  EXPECT_EQ(ReadServersExplorerRecord(other).splitter, kMoved) << "the record on the server";
  script.reset();
  RunExplorer({
      [] { return Explorer()->Page() != 0; },
      Check([&] {
        EXPECT_EQ(Explorer()->SplitterPosition(), kMoved) << "taken again";
        EXPECT_EQ(ObjectRect(Explorer(), "explo_preview").top, lower.top + kMoved);
        EXPECT_EQ(ObjectRect(Explorer(), "explo_lh_group").bottom, list.bottom + kMoved);
        Explorer()->Cancel();
      }),
  });
}

// The groups page's New: a pop-up of the kinds made, its first a group, inside the selected group.
TEST_F(ExplorerClient, TheGroupsPagesNewPopUpMakesAGroupInTheList) {
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  int32_t before = 0;
  RunExplorer({
      [] { return Explorer()->Page() != 0; },
      Click("BtnExploGroups"),
      OnPage(kPageGroups),
      Check([&] {
        before = Lines();
        EXPECT_TRUE(Hidden("bNew")) << "the pop-up takes its place";
        EXPECT_FALSE(Hidden("btNewGroup"));
      }),
      // Pressed, and released on the pop-up's first row below the button.
      [] {
        if (!ExplorerInFront()) return false;
        TbRect content{};
        TbGetWindowContentRect(Explorer()->GetNativeWindow(), &content);
        const TbRect button = ObjectRect(Explorer(), "btNewGroup");
        const DisplayPoint at{int16_t(content.top + (button.top + button.bottom) / 2), int16_t(content.left + button.left + 10)};
        DisplayInjectMouseDown(at);
        const DisplayPoint release{int16_t(content.top + button.bottom + kTbPopUpItemHeight / 2), int16_t(at.h + 4)};
        DisplayMoveMouse(release);
        DisplayInjectMouseUp(release);
        return true;
      },
      [&] { return Lines() > before; },
      Check([] { EXPECT_EQ(Explorer()->GetVariableLong("popup_value"), 1); }),
      Check([] { Explorer()->Cancel(); }),
  });
}

TEST_F(ExplorerClient, AGuestsChangeOfTheMethodListIsRefused) {
  TestClient guest;
  ASSERT_EQ(guest.Open(*server), 0);
  ASSERT_EQ(guest.Session("Guest"), 0);
  std::vector<uint8_t> entry(kMethodEntrySize, 0);
  entry[0] = 5;
  std::memcpy(entry.data() + 1, "Sneak", 5);
  Fields f = Fields().L(gServerStructureRef).L(int32_t(kMethodListType)).W(0);
  f.Put(entry.data(), entry.size());
  EXPECT_EQ(guest.Send(kRequestChangedResource, f).status, -9991) << "no design access";
  TestClient designer;
  ASSERT_EQ(designer.Open(*server), 0);
  ASSERT_EQ(designer.Session("Designer"), 0);
  EXPECT_TRUE(ServersMethods(designer).empty());
}

// The toolkit's objects of a group: listed under its line once it is expanded, each previewed (a text,
// the picture of the library as a picture), none of them opened, deleted or commented.
class ExplorerClientOfToolkitObjects : public ExplorerClient {
 protected:
  void SetUp() override {
    gToolkitObjects = true;
    ExplorerClient::SetUp();
  }
  void TearDown() override {
    ExplorerClient::TearDown();
    gToolkitObjects = false;
  }
  // The line of the current page that shows the text; 0 when none.
  static int32_t LineOf(const std::string& text) {
    for (int32_t line = 1; line <= Lines(); ++line)
      if (LineText(Explorer()->CurrentList(), line) == text) return line;
    return 0;
  }
  static Step ClickText(std::string text) {
    return [text] {
      const int32_t line = LineOf(text);
      return line > 0 && ClickLine(line)();
    };
  }
  static Step Selected(std::string text) {
    return [text] {
      HierList* list = Explorer()->CurrentList();
      HierItem item = list ? GetHierListSelectedItem(list) : nullptr;
      unsigned char name[256] = {0};
      if (item) GetHierListItemText(item, name);
      return std::string(reinterpret_cast<const char*>(name + 1), name[0]) == text;
    };
  }
};

// The selected item's preview as its text, once the pane shows it drawn; "(not drawn)" when the pane
// holds no picture.
std::string SelectedPreview() {
  std::unique_ptr<VPicture> drawn(TheExplorer()->GetVariablePicture("explo_preview"));
  if (!drawn || !drawn->GetPicture()) return "(not drawn)";
  const std::vector<ObjectQ9*> selected = SelectedItems(TheExplorer()->CurrentList());
  return selected.size() == 1 ? selected.front()->DrawPreview() : std::string("(no selection)");
}

TEST_F(ExplorerClientOfToolkitObjects, AGroupsToolkitObjectsAreListedPreviewedAndRefusedWhatTheirKindsCannotDo) {
  const std::string dashes(64, '-');
  RunExplorer({
      [] { return Explorer()->Page() != 0; },
      Click("BtnExploGroups"),
      OnPage(kPageGroups),
      ClickText("Toolkit"),
      Selected("Toolkit"),
      Check([] {
        EXPECT_EQ(LineOf("Main bar"), 0) << "collapsed";
        EXPECT_EQ(SelectedPreview().rfind("Group : Toolkit", 0), 0u)
            << SelectedPreview();
      }),
      // The right arrow expands the selected group's line.
      [] {
        DisplayInjectKeyDown(0x1D, 0);
        DisplayInjectKeyUp(0x1D, 0);
        return true;
      },
      [] { return LineOf("Main bar") > 0; },
      Check([] {
        const int32_t group = LineOf("Toolkit");
        int32_t at = group;
        for (const char* name : {"Cities", "Main bar", "Hint", "Money", "Logo", "Heading"})
          EXPECT_EQ(LineOf(name), ++at) << name << " under the group, in the kinds' order";
      }),
      // A choice list is drawn as its list draws it: its items' lines.
      ClickText("Cities"),
      Selected("Cities"),
      Check([] {
        std::unique_ptr<VPicture> preview(Explorer()->GetVariablePicture("explo_preview"));
        ASSERT_NE(preview, nullptr) << SelectedPreview();
        ASSERT_NE(preview->GetPicture(), nullptr);
        DecodedImage image;
        ASSERT_TRUE(PicturePixels(static_cast<TbHandle>(preview->GetPicture()->GetData()), &image));
        int32_t rows = 0;
        for (int32_t y = 0; y < image.height; ++y) {
          bool dark = false;
          for (int32_t x = 0; x < std::min(image.width, 200) && !dark; ++x) {
            const uint32_t p = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
            dark = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 0x60;
          }
          rows += dark;
        }
        EXPECT_GT(rows, 12) << "the items' lines of text";
      }),
      ClickText("Main bar"),
      Selected("Main bar"),
      Check([dashes] {
        EXPECT_EQ(SelectedPreview(),
                  "File\r    Quit    DoQuit\r    " + dashes + "\r    Save    DoSave\rTable(s)\r    Print    DoPrint");
        EXPECT_FALSE(Explorer()->IsObjectEnabled("bOpen"));
        EXPECT_FALSE(Explorer()->IsObjectEnabled("bDel"));
        EXPECT_FALSE(Explorer()->IsObjectEnabled("cShowb2")) << "no comment";
      }),
      ClickText("Heading"),
      Selected("Heading"),
      Check([] {
        EXPECT_EQ(SelectedPreview().rfind("Mac OS9 : Geneva 12,Bold\r", 0), 0u)
            << SelectedPreview();
      }),
      ClickText("Hint"),
      Selected("Hint"),
      Check([] { EXPECT_EQ(SelectedPreview(), "Press here"); }),
      ClickText("Logo"),
      Selected("Logo"),
      Check([] {
        std::unique_ptr<VPicture> picture(Explorer()->GetVariablePicture("explo_preview"));
        ASSERT_NE(picture, nullptr) << "the library's picture";
        EXPECT_FALSE(Explorer()->IsObjectEnabled("bDel"));
      }),
      // A double click opens nothing and the explorer stays as it was.
      ClickText("Money"),
      Selected("Money"),
      Check([] { EXPECT_EQ(SelectedPreview(), "###,##0.00"); }),
      ClickText("Money"),
      Check([] {
        EXPECT_EQ(TbFrontWindow(), Explorer()->GetNativeWindow());
        Explorer()->Cancel();
      }),
  });
}

// The forms page's New: its pop-up's first item makes a form of the table's fields, which the server
// keeps as the table's form; the second an empty one beside it.
std::vector<std::string> ServersForms(TestClient& other, int16_t list) {
  const Reply r = other.Send(kRequestGetResource, Fields().L(gServerStructureRef).L(int32_t(TbFourCC("TFQ9"))).W(list).W(0));
  std::vector<std::string> names;
  if (r.status != 0 || r.data.size() < 4 + 6) return names;
  for (size_t at = 6; at + 270 <= r.data.size() - 4; at += 270)
    names.emplace_back(reinterpret_cast<const char*>(r.data.data() + at + 1), r.data[at]);
  return names;
}

// The form editor of a new form takes its close box's click and the Close key while the explorer stays
// open, its palette hidden while the explorer is in front; then the Close key closes the explorer.
TEST_F(ExplorerClient, TheFormsPagesNewMakesAFormOfTheTablesFieldsThatTheServerKeeps) {
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  int16_t list = 0;
  RunExplorer({
      [] { return Explorer()->Page() != 0; },
      Click("BtnExploForms"),
      OnPage(kPageForms),
      Check([&] {
        EXPECT_TRUE(Hidden("bNew"));
        EXPECT_FALSE(Hidden("btNewForm"));
        EXPECT_TRUE(Explorer()->IsObjectEnabled("btNewForm")) << "the first table takes it";
        TbHandle descriptor = TableDescriptor(1);
        ASSERT_NE(descriptor, nullptr);
        std::memcpy(&list, *descriptor + 4, 2);
        EXPECT_TRUE(ServersForms(other, list).empty());
      }),
      PopUpChoice("btNewForm", 1),
      [&] { return ServersForms(other, list).size() == 1 && CurrentLayoutEditor() != nullptr; },
      Check([&] {
        EXPECT_EQ(ServersForms(other, list), std::vector<std::string>{"Form1"});
        EXPECT_EQ(Explorer()->GetVariableLong("popup_value"), 1);
      }),
      // With the explorer in front again the editor's palette leaves its buttons free.
      [] { return ExplorerInFront() && LayoutPaletteWindow() && !TbIsWindowVisible(LayoutPaletteWindow()); },
      // The form editor takes its close box's click while the explorer stays open.
      ClickCloseBox(LayoutEditorWindow),
      [] { return CurrentLayoutEditor() == nullptr; },
      PopUpChoice("btNewForm", 2),
      [&] { return ServersForms(other, list).size() == 2 && CurrentLayoutEditor() != nullptr; },
      Check([&] {
        EXPECT_EQ(ServersForms(other, list), (std::vector<std::string>{"Form1", "Form2"}));
        // Under the table's line of the page's list.
        std::vector<std::string> texts;
        std::function<void(HierItem)> walk = [&](HierItem item) {
          for (; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
            unsigned char text[256] = {0};
            GetHierListItemText(item, text);
            texts.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
            walk(reinterpret_cast<HierListItem*>(*item)->firstChild);
          }
        };
        walk(Explorer()->CurrentList()->firstItem);
        EXPECT_EQ(texts, (std::vector<std::string>{"Customers", "[Customers]Form1", "[Customers]Form2"}))
            << "each listed once under its table";
      }),
      // And the Close key, in front.
      [] {
        if (TbFrontWindow() != LayoutEditorWindow()) return false;
        DisplayInjectKeyDown('w', 0, kTbCmdKey);
        DisplayInjectKeyUp('w', 0, kTbCmdKey);
        return true;
      },
      [] { return CurrentLayoutEditor() == nullptr; },
      // The key in front of the explorer is the design menus' Close: it closes the explorer.
      [] {
        if (!ExplorerInFront()) return false;
        DisplayInjectKeyDown('w', 0, kTbCmdKey);
        DisplayInjectKeyUp('w', 0, kTbCmdKey);
        return true;
      },
  });
}

}  // namespace
