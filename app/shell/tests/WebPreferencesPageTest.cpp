// The web and publication pages of the database settings dialog, run in a language process on the
// headless screen: the structure's settings shown, changed by clicks and keys as a user does,
// applied, and read back from the structure and in the page opened again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/CharacterMapDialog.h"
#include "app/shell/PreferencesDialog.h"
#include "app/shell/PublicationPreferencesPage.h"
#include "app/shell/PublicationSettings.h"
#include "app/shell/UserPopups.h"
#include "app/shell/UsersAndGroups.h"
#include "app/shell/WebPreferencesPage.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/VFormObject.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbAfpInfo.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbWindows.h"
#include "services/web/WebCodes.h"
#include "services/web/WebServer.h"
#include "services/web/WebSettings.h"
#include "language/core/StoredResources.h"
#include "services/web/WebText.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "tests/DialogClicks.h"
#include "tests/DialogTitleFit.h"
#include "tests/LoopbackPort.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/VSystem.h"

namespace {

TEST(WebPreferencesTimeOut, PositionsAreMinutesAndFiftyIsNever) {
  struct Case {
    int32_t ticks, position, back;
  };
  const Case kCases[] = {{18000, 5, 18000}, {3600, 1, 3600}, {kNoTimeOut, 50, kNoTimeOut}, {0, 50, kNoTimeOut},
                         {100, 1, 3600},    {49 * 3600, 49, 49 * 3600}, {60 * 3600, 49, 49 * 3600}};
  for (const Case& c : kCases) {
    EXPECT_EQ(ContextTimeOutPosition(c.ticks), c.position) << c.ticks;
    EXPECT_EQ(ContextTimeOutTicks(ContextTimeOutPosition(c.ticks)), c.back) << c.ticks;
  }
}

class WebPreferencesPageTest : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    SetProgramIsServer(true);
    InitPseudoResources();
    TbFileSpec spec{};
    TbPathToFileSpec((folder / "structure.q9b").c_str(), &spec);
    structure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
    ASSERT_GT(structure, 0) << PseudoResError;
    UsePseudoResFile(structure);
    ClearModalDialogScreen();
    gVSystem = &fSystem;
    SetAlertsAllowed(true);
  }
  void TearDown() override {
    SetAlertsAllowed(false);
    ClearModalDialogScreen();
    gVSystem = nullptr;
    if (structure > 0) ClosePseudoResFile(structure, false);
    LanguageProcessFixture::TearDown();
  }

  using Step = std::function<bool()>;
  // Opens the settings dialog at `page` and takes the steps, each once the dialog shows and the
  // input before it was taken; answers whether it was applied.
  bool RunDialog(int16_t page, std::vector<Step> steps) {
    bool applied = false;
    const int16_t n = Spawn([&](LanguageTask*) { applied = ShowPreferences(page); });
    EXPECT_GT(n, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t next = 0;
    while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
      RunSchedulerPass(true);
      if (next < steps.size() && Page() && DisplayPendingInputCount() == 0 && !TbEventAvail(kTbEveryEvent, nullptr) &&
          steps[next]())
        ++next;
    }
    EXPECT_FALSE(ProcessIsAlive(n)) << "the dialog did not close; steps done: " << next;
    EXPECT_EQ(next, steps.size()) << "the dialog closed before every step was done";
    return applied;
  }
  // The page of the dialog that shows now: the web page or the publication page.
  static DialogContext* Page() {
    DialogContext* web = OpenWebPreferencesPage();
    return web ? web : OpenPublicationPreferencesPage();
  }
  static VFormObject* Object(const char* variable) {
    return static_cast<VFormContext*>(Page()->form)->FindFormObjectByVariable(variable);
  }
  // A click in the middle of the object bound to the variable, once the page that holds it shows.
  static Step Click(const char* variable, int16_t page = 1) {
    return [variable, page] {
      if (GetDialogPage(Page()) != page) return false;
      VFormObject* object = Object(variable);
      if (!object) return false;
      InjectClickInFrontWindow(object->GetRecord()->rect);
      return true;
    };
  }
  // Empties the field that has the focus (forward, then back over it) and types into it.
  static Step Type(const std::string& keys) {
    return [keys] {
      constexpr uint8_t kDelete = 0x7F, kDeleteCode = 0x75, kBackspace = 8, kBackspaceCode = 0x33;
      constexpr int kLongest = 40;
      for (int n = 0; n < kLongest; ++n) DisplayInjectKeyDown(kDelete, kDeleteCode);
      for (int n = 0; n < kLongest; ++n) DisplayInjectKeyDown(kBackspace, kBackspaceCode);
      for (char k : keys) DisplayInjectKeyDown(uint8_t(k), 0);
      return true;
    };
  }
  static Step Check(std::function<void(DialogContext*)> check) {
    return [check] {
      check(Page());
      return true;
    };
  }
  static std::string Text(DialogContext* c, const char* name) {
    unsigned char text[256] = {0};
    GetDialogVariableText(c, name, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  }

  // The character-table editor's steps, once it shows over the page.
  static DialogContext* Editor() { return OpenCharacterMapDialog(); }
  static Step EditorClick(const char* variable) {
    return [variable] {
      if (!Editor()) return false;
      VFormObject* object = static_cast<VFormContext*>(Editor()->form)->FindFormObjectByVariable(variable);
      if (!object) return false;
      InjectClickInFrontWindow(object->GetRecord()->rect);
      return true;
    };
  }
  // A click on the row of the code (among the first rows, which show without scrolling).
  static Step RowClick(int code) {
    return [code] {
      if (!Editor()) return false;
      HierList* list = HierListFromReference(uint32_t(GetDialogVariableLong(Editor(), "listeASCII")));
      TbRect row{};
      if (!list || list->lineHeight <= 0 || !GetHierListLineGeometry(list, code + 1, &row, nullptr)) return false;
      InjectClickInFrontWindow(row);
      return true;
    };
  }
  static Step EditorCheck(std::function<void(DialogContext*)> check) {
    return [check] {
      if (!Editor()) return false;
      check(Editor());
      return true;
    };
  }
  static Step Keys(const std::string& keys) {
    return [keys] {
      for (char k : keys) DisplayInjectKeyDown(uint8_t(k), 0);
      return true;
    };
  }
  // Answers the file dialog that opens next with the path, typed over what it offers.
  static Step AnswerPath(const std::string& path) {
    return [path] {
      if (!Editor() || TbGetWindowList() == DialogWindow(Editor())) return false;
      for (int n = 0; n < 300; ++n) DisplayInjectKeyDown(8, 0x33);
      for (char k : path) DisplayInjectKeyDown(uint8_t(k), 0);
      DisplayInjectKeyDown('\r', 0x24);
      return true;
    };
  }
  // Answers the file dialog that opens over the page with the path, typed over what it offers.
  static Step AnswerPageDialog(const std::string& path) {
    return [path] {
      if (TbGetWindowList() == DialogWindow(Page())) return false;
      for (int n = 0; n < 300; ++n) DisplayInjectKeyDown(8, 0x33);
      for (char k : path) DisplayInjectKeyDown(uint8_t(k), 0);
      DisplayInjectKeyDown('\r', 0x24);
      return true;
    };
  }
  static Step Wait(std::function<bool()> until) { return until; }
  // Once an alert shows over the page: its message kept, Return closes it.
  static Step AnswerAlert(std::string* message) {
    return [message] {
      DialogContext* alert = GetWindowDialogContext(TbFrontWindow());
      if (!alert || alert == Page()) return false;
      unsigned char text[256] = {0};
      GetDialogVariableText(alert, "mess0", text);
      *message = std::string(reinterpret_cast<const char*>(text + 1), text[0]);
      DisplayInjectKeyDown('\r', 0x24);
      return true;
    };
  }

  VSystem fSystem;
  TempFolder folder;
  int16_t structure = 0;
};

TEST_F(WebPreferencesPageTest, ShowsChangesAppliesAndShowsAgainWhatWasSaved) {
  WebSettings s;
  s.port = 8123;
  s.homePage = "start.html";
  s.log = true;
  s.pageCacheSize = 65536;
  s.contextTimeOut = kNoTimeOut;
  s.soapService = "Orders";
  ASSERT_EQ(SaveWebSettings(s), 0);
  const bool applied = RunDialog(
      0, {Check([](DialogContext* c) {
            struct Case {
              const char* name;
              const char* text;
            };
            const Case kCases[] = {{"TCPport", "8123"},       {"WebHomePage", "start.html"}, {"WebCache", "64"},
                                   {"xtimeoutw", "50"},       {"vSoapServiceName", "Orders"}, {"vSoapProxyPort", "80"},
                                   {"vSoapProxyAddress", ""}, {"sslport", "443"}};
            for (const Case& k : kCases) EXPECT_EQ(Text(c, k.name), k.text) << k.name;
            EXPECT_EQ(GetDialogVariableLong(c, "WebLog"), 1);
            EXPECT_EQ(GetDialogVariableLong(c, "bweb"), 0);
            EXPECT_EQ(GetDialogVariableLong(c, "vSoapUseProxy"), 0) << "the settings name no proxy";
            EXPECT_EQ(GetDialogVariableLong(c, "WebNoContext"), 1);
          }),
          Click("TCPport"), Type("8200"), Click("xtimeoutw"), Type("7"), Click("bweb"), Click("WebLog"),
          Click("WebNoContext"),
          Click("WebDvPass"), Click("WebQ9Pass"), Click("b_PageSoap"), Click("vSoapServiceName", 2), Type("Stock"),
          Click("Apply", 2)});
  EXPECT_TRUE(applied);
  const WebSettings stored = LoadWebSettings(false);
  EXPECT_EQ(stored.port, 8200);
  EXPECT_EQ(stored.contextTimeOut, 7 * 3600);
  EXPECT_TRUE(stored.autoStart);
  EXPECT_FALSE(stored.log);
  EXPECT_TRUE(stored.requireUser);
  EXPECT_TRUE(stored.checkPasswords);
  EXPECT_EQ(stored.soapService, "Stock");
  EXPECT_EQ(stored.homePage, "start.html") << "what was not changed stays";
  EXPECT_EQ(stored.pageCacheSize, 65536);
  EXPECT_FALSE(stored.contextless) << "contexts chosen on the page";

  // Opened again, the page shows what was saved; turning the passwords off clears the check of the
  // database's users; Escape then changes nothing.
  const bool again = RunDialog(0, {Check([](DialogContext* c) {
                                     EXPECT_EQ(Text(c, "TCPport"), "8200");
                                     EXPECT_EQ(Text(c, "xtimeoutw"), "7");
                                     EXPECT_EQ(Text(c, "vSoapServiceName"), "Stock");
                                     EXPECT_EQ(GetDialogVariableLong(c, "WebQ9Pass"), 1);
                                   }),
                                   Click("WebDvPass"), Check([](DialogContext* c) {
                                     EXPECT_EQ(GetDialogVariableLong(c, "WebQ9Pass"), 0);
                                   }),
                                   [] {
                                     DisplayInjectKeyDown(0x1B, 0);
                                     return true;
                                   }});
  EXPECT_FALSE(again);
  EXPECT_TRUE(LoadWebSettings(false).checkPasswords) << "a cancelled page writes nothing";
}

// The generic web user is chosen among the database's users (the deleted ones left out, the
// Administrator's after the Designer's) and the secure connections switched by their check box;
// ticked without the certificate and key beside the database, the box says what is missing.
TEST_F(WebPreferencesPageTest, ChoosesTheGenericUserAmongTheUsersAndSwitchesSecureConnections) {
  UsersAndGroups& lists = CurrentUsersAndGroups();
  const UsersAndGroups saved = lists;
  lists = UsersAndGroups{};
  const auto user = [](const std::string& name, bool deleted) {
    UserRecord u;
    SetRecordName(u.name, sizeof u.name, name);
    if (deleted) u.deletionMark = kDeletedUserMark;
    return u;
  };
  lists.designer.users = {user("Designer", false), user("Administrator", false), user("Gone", true), user("Web", false)};
  lists.administrator.users = {user("Clerk", false)};
  ++lists.stamp;
  WebSettings s;
  s.defaultUser = 4;
  ASSERT_EQ(SaveWebSettings(s), 0);
  ASSERT_EQ(SaveSecureWebSetting(false), 0);
  std::string told;
  const bool applied = RunDialog(
      0, {Check([](DialogContext* c) {
            const std::vector<std::string> kShown = {"Designer", "Administrator", "Web", "Clerk"};
            ASSERT_EQ(GetDialogArraySize(c, "WebGenUser"), int32_t(kShown.size()));
            for (size_t n = 0; n < kShown.size(); ++n) {
              unsigned char text[256] = {0};
              InDialogScope(c, "WebGenUser", [&](const unsigned char* pascal) {
                LangValue value;
                ReadScopeVariable(pascal, value);
                GetArrayElementText(value, int32_t(n + 1), text, 255);
              });
              EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), kShown[n]) << n;
            }
            EXPECT_EQ(GetDialogArraySelection(c, "WebGenUser"), 3) << "user 4 shown in the third place";
            EXPECT_EQ(GetDialogVariableLong(c, "WebSSL"), 0);
            // The pop-up's choice of its fourth place, the Administrator's first user.
            SetDialogArraySelection(c, "WebGenUser", 4);
          }),
          Click("WebSSL"), AnswerAlert(&told), Click("Apply")});
  EXPECT_TRUE(applied);
  EXPECT_NE(told.find("cert.pem and key.pem"), std::string::npos) << told;
  EXPECT_NE(told.find(GetDefaultFolder()), std::string::npos) << told;
  const WebSettings stored = LoadWebSettings(false);
  EXPECT_EQ(stored.defaultUser, -11);
  EXPECT_TRUE(stored.secure);
  lists = saved;
  ++lists.stamp;
}

// A web server that runs listens on the port applied at once: the old port is closed and the new
// one answers, without a stop and a start from the menu.
TEST_F(WebPreferencesPageTest, AppliedPortTakesEffectOnTheRunningWebServer) {
  const uint16_t before = FreeLoopbackPort();
  uint16_t after = FreeLoopbackPort();
  while (after == before) after = FreeLoopbackPort();
  WebSettings s;
  s.port = before;
  ASSERT_EQ(SaveWebSettings(s), 0);
  ASSERT_TRUE(StartWebServer(false));
  ASSERT_EQ(WebServerPort(), before);
  const std::string typed = std::to_string(after);
  const bool applied = RunDialog(0, {Click("TCPport"), Type(typed), Click("Apply")});
  EXPECT_TRUE(applied);
  EXPECT_TRUE(WebServerRuns());
  EXPECT_EQ(WebServerPort(), after) << "the new port is served";
  uint16_t bound = 0;
  EXPECT_TRUE(loopback_port_detail::Binds(before, &bound)) << "the old port is let go";
  EXPECT_FALSE(loopback_port_detail::Binds(after, &bound)) << "the new port is taken by the web server";
  StopWebServer();
  for (int pass = 0; pass < 50; ++pass) RunSchedulerPass(false);
}

// Own tables in place of a standard set: the set's pop-up is chosen from only with the standard
// sets, and the own tables are the user's (set 4) unless set 12 is chosen.
TEST_F(WebPreferencesPageTest, OwnTablesTakeTheUsersSetInPlaceOfAStandardOne) {
  WebSettings s;
  s.characterSetSetting = 1;
  ASSERT_EQ(SaveWebSettings(s), 0);
  const bool applied = RunDialog(0, {Check([](DialogContext* c) {
                                       EXPECT_EQ(GetDialogVariableLong(c, "bStandardSet"), 1);
                                       EXPECT_EQ(GetDialogVariableLong(c, "bXuserSet"), 0);
                                       EXPECT_FALSE(Object("WebCharSet")->IsDisabled());
                                     }),
                                     Click("bXuserSet"), Check([](DialogContext*) {
                                       EXPECT_TRUE(Object("WebCharSet")->IsDisabled()) << "own tables chosen";
                                     }),
                                     Click("Apply")});
  EXPECT_TRUE(applied);
  EXPECT_EQ(LoadWebSettings(false).characterSetSetting, kUserTablesSet);

  s.characterSetSetting = kKeptOwnTablesSet;
  ASSERT_EQ(SaveWebSettings(s), 0);
  EXPECT_TRUE(RunDialog(0, {Check([](DialogContext* c) {
                              EXPECT_EQ(GetDialogVariableLong(c, "bXuserSet"), 1) << "set 12 has tables of its own";
                              EXPECT_TRUE(Object("WebCharSet")->IsDisabled());
                            }),
                            Click("Apply")}));
  EXPECT_EQ(LoadWebSettings(false).characterSetSetting, kKeptOwnTablesSet) << "set 12 stays";

  EXPECT_TRUE(RunDialog(0, {Click("bStandardSet"), Check([](DialogContext*) {
                              EXPECT_FALSE(Object("WebCharSet")->IsDisabled());
                            }),
                            Click("Apply")}));
  EXPECT_EQ(LoadWebSettings(false).characterSetSetting, kKeptOwnTablesSet) << "the pop-up still shows set 12";
}

// A client shows the page with nothing it can change; applying writes nothing.
// Every label, box and button title of both pages shows whole at the dialog's font.
TEST_F(WebPreferencesPageTest, EveryTitleOfBothPagesFitsItsObject) {
  const auto fits = [](int16_t page) {
    return Check([page](DialogContext* c) {
      ASSERT_EQ(GetDialogPage(c), page);
      for (const std::string& cut : TitlesThatDoNotFit(c)) ADD_FAILURE() << "page " << page << ": " << cut;
    });
  };
  const bool applied = RunDialog(0, {fits(1), Click("b_PageSoap"), [] { return GetDialogPage(Page()) == 2; }, fits(2),
                                     [] {
                                       DisplayInjectKeyDown(0x1B, 0);
                                       return true;
                                     }});
  EXPECT_FALSE(applied);
}

// The SOAP client's proxy is shown, never stored: its address and port in areas, the three objects
// disabled, and the box not ticked since no SOAP client sends through a proxy here.
TEST_F(WebPreferencesPageTest, TheSoapPageShowsTheProxyInDisabledAreasWithItsBoxOff) {
  const bool applied = RunDialog(0, {Click("b_PageSoap"), Check([](DialogContext* c) {
                                       EXPECT_EQ(GetDialogPage(c), 2);
                                       EXPECT_EQ(GetDialogVariableLong(c, "vSoapUseProxy"), 0);
                                       EXPECT_EQ(Text(c, "vSoapProxyPort"), "80");
                                       for (const char* name : {"vSoapUseProxy", "vSoapProxyAddress", "vSoapProxyPort"})
                                         EXPECT_TRUE(Object(name)->IsDisabled()) << name;
                                       for (const char* name : {"vSoapProxyAddress", "vSoapProxyPort"})
                                         EXPECT_EQ(Object(name)->GetRecord()->kind, kActiveEnterable) << name << ": an area";
                                     }),
                                     [] {
                                       DisplayInjectKeyDown(0x1B, 0);
                                       return true;
                                     }});
  EXPECT_FALSE(applied);
}

TEST_F(WebPreferencesPageTest, AClientShowsThePageWithoutChangingIt) {
  SetProgramIsServer(false);
  WebSettings s;
  s.port = 8300;
  ASSERT_EQ(SaveWebSettings(s), 0);
  const bool applied = RunDialog(kWebPreferencesPage, {Check([](DialogContext* c) {
                                                         EXPECT_EQ(Text(c, "TCPport"), "8300");
                                                         EXPECT_TRUE(Object("TCPport")->IsDisabled());
                                                       }),
                                                       [] {
                                                         DisplayInjectKeyDown(0x1B, 0);
                                                         return true;
                                                       }});
  EXPECT_FALSE(applied);
}


// The two Browse buttons: the folder chosen becomes the web folder; a document chosen in it becomes
// the home page as its path there, and one outside it, which the server could not serve, is refused
// with a word and the home page kept. Apply stores both; a client cannot use the buttons.
TEST_F(WebPreferencesPageTest, BrowseButtonsChooseTheWebFolderAndItsHomePage) {
  namespace fs = std::filesystem;
  const std::string site = fs::canonical(folder.Path()).string() + "/site";
  fs::create_directories(site + "/docs");
  std::ofstream(site + "/docs/start.html") << "<html></html>";
  std::ofstream(folder / "outside.html") << "<html></html>";
  WebSettings s;
  s.homePage = "index.html";
  ASSERT_EQ(SaveWebSettings(s), 0);
  std::string told;
  const bool applied = RunDialog(
      0, {Click("BtnBrowse1"), AnswerPageDialog(site), Check([&](DialogContext* c) {
            EXPECT_EQ(Text(c, "WebPath"), site);
          }),
          Click("BtnBrowse2"), AnswerPageDialog(site + "/docs/start.html"), Check([](DialogContext* c) {
            EXPECT_EQ(Text(c, "WebHomePage"), "docs/start.html");
          }),
          Click("BtnBrowse2"), AnswerPageDialog(folder / "outside.html"), AnswerAlert(&told),
          Check([](DialogContext* c) { EXPECT_EQ(Text(c, "WebHomePage"), "docs/start.html"); }), Click("Apply")});
  EXPECT_TRUE(applied);
  EXPECT_NE(told.find("web folder"), std::string::npos) << told;
  EXPECT_NE(told.find(site), std::string::npos) << told;
  const WebSettings stored = LoadWebSettings(false);
  EXPECT_EQ(stored.folderSetting, site);
  EXPECT_EQ(stored.homePage, "docs/start.html");

  SetProgramIsServer(false);
  const bool again = RunDialog(kWebPreferencesPage, {Check([](DialogContext*) {
                                                       EXPECT_TRUE(Object("BtnBrowse1")->IsDisabled());
                                                       EXPECT_TRUE(Object("BtnBrowse2")->IsDisabled());
                                                     }),
                                                     [] {
                                                       DisplayInjectKeyDown(0x1B, 0);
                                                       return true;
                                                     }});
  EXPECT_FALSE(again);
}

// Own tables: the two Edit buttons open the table editor on the incoming and the outgoing table; a
// row clicked shows its code, a code typed replaces it (its low byte), OK keeps it; Apply stores
// both tables under the set's own numbers and the web server translates with them at once.
TEST_F(WebPreferencesPageTest, TheTableEditorChangesTheOwnTablesThatApplyStoresAndUses) {
  WebSettings s;
  s.characterSetSetting = kUserTablesSet;
  ASSERT_EQ(SaveWebSettings(s), 0);
  const bool applied = RunDialog(
      0, {Check([](DialogContext*) {
            EXPECT_FALSE(Object("WebFIn")->IsDisabled()) << "own tables are edited";
            EXPECT_FALSE(Object("WebFOut")->IsDisabled());
          }),
          Click("WebFIn"), RowClick(2), EditorCheck([](DialogContext* c) { EXPECT_EQ(Text(c, "Code"), "2"); }),
          EditorClick("Code"), Type("456"), RowClick(3), EditorCheck([](DialogContext* c) {
            EXPECT_EQ(Text(c, "Code"), "3") << "the row clicked shows its own code";
          }),
          RowClick(2), EditorCheck([](DialogContext* c) { EXPECT_EQ(Text(c, "Code"), "200") << "456's low byte"; }),
          EditorClick("bOK"), Wait([] { return Editor() == nullptr; }), Click("WebFOut"), RowClick(5),
          EditorClick("Code"), Type("65"), EditorClick("bOK"), Wait([] { return Editor() == nullptr; }),
          Click("Apply")});
  EXPECT_TRUE(applied);
  uint8_t incoming[256] = {0}, outgoing[256] = {0};
  ASSERT_EQ(ReadResourceData(TbFourCC("Webf"), int16_t(-108 - 2 * kUserTablesSet), incoming, 256, true), 0);
  ASSERT_EQ(ReadResourceData(TbFourCC("Webf"), int16_t(-109 - 2 * kUserTablesSet), outgoing, 256, true), 0);
  EXPECT_EQ(incoming[2], 200);
  EXPECT_EQ(incoming[3], 3) << "a row only clicked keeps its code";
  EXPECT_EQ(outgoing[5], 'A');
  EXPECT_EQ(outgoing[2], 2);
  EXPECT_EQ(ConvertIncoming("\x02"), "\xC8") << "the web server's incoming table";
  EXPECT_EQ(ConvertToWebCharset("\x05"), "A") << "the web server's outgoing table";
  UseWebCharacterSet(WebCharacterSet{});
}

// A table saved to a file and loaded back is the same; loading a file of fewer than 256 bytes
// reports the read and changes nothing; a cancel puts back the table the editor opened with.
TEST_F(WebPreferencesPageTest, TheTableEditorSavesLoadsAndCancels) {
  uint8_t table[256];
  for (int c = 0; c < 256; ++c) table[c] = uint8_t(255 - c);
  const std::string saved = folder / "saved.map", shorter = folder / "short.map";
  ASSERT_EQ(WriteCharacterMapFile(saved, table), 0);
  std::ofstream(shorter, std::ios::binary) << std::string(100, 'x');
  uint8_t read[256] = {0};
  EXPECT_EQ(ReadCharacterMapFile(saved, read), 0);
  EXPECT_EQ(std::memcmp(read, table, 256), 0) << "saved then loaded";
  EXPECT_EQ(ReadCharacterMapFile(shorter, read), kTbEofErr);
  EXPECT_EQ(std::filesystem::file_size(saved), 256u);
  TbTypeCode type = 0, creator = 0;
  if (TbReadTypeAndCreator(saved, &type, &creator)) EXPECT_EQ(type, kCharacterMapFileType);

  WebSettings s;
  s.characterSetSetting = kUserTablesSet;
  ASSERT_EQ(SaveWebSettings(s), 0);
  const std::string written = folder / "written.map";
  EXPECT_TRUE(RunDialog(
      0, {Click("WebFIn"), EditorClick("bLoad"), AnswerPath(saved), RowClick(1), EditorCheck([](DialogContext* c) {
            EXPECT_EQ(Text(c, "Code"), "254") << "the loaded table";
          }),
          EditorClick("bSave"), AnswerPath(written), EditorClick("bOK"), Wait([] { return Editor() == nullptr; }),
          Click("WebFOut"), EditorClick("bLoad"), AnswerPath(saved), EditorClick("bCancel"),
          Wait([] { return Editor() == nullptr; }), Click("Apply")}));
  uint8_t again[256] = {0};
  ASSERT_EQ(ReadCharacterMapFile(written, again), 0);
  EXPECT_EQ(std::memcmp(again, table, 256), 0) << "the loaded table saved again";
  uint8_t incoming[256] = {0}, outgoing[256] = {0};
  ASSERT_EQ(ReadResourceData(TbFourCC("Webf"), int16_t(-108 - 2 * kUserTablesSet), incoming, 256, true), 0);
  ASSERT_EQ(ReadResourceData(TbFourCC("Webf"), int16_t(-109 - 2 * kUserTablesSet), outgoing, 256, true), 0);
  EXPECT_EQ(std::memcmp(incoming, table, 256), 0);
  for (int c = 0; c < 256; ++c) ASSERT_EQ(outgoing[c], c) << "the cancelled load is undone";
  UseWebCharacterSet(WebCharacterSet{});
}


// The editor's list: the 256 codes in order, each row drawn by the editor's own row drawer.
TEST(CharacterMapList, HoldsTheRowsOfTheCodesInOrder) {
  HierList list;
  InitHierList(&list, false, 2);
  ASSERT_TRUE(FillCharacterMapList(&list));
  EXPECT_EQ(CountHierListItems(&list), 256);
  RebuildHierListLines(&list);
  for (int32_t line : {1, 66, 256}) {
    HierItem item = GetHierListLineItem(&list, line);
    ASSERT_NE(item, nullptr) << line;
    EXPECT_EQ(GetHierListItemReference(item), line - 1);
    EXPECT_EQ(reinterpret_cast<const HierListItem*>(*item)->drawProc, &DrawCharacterMapRow);
  }
  DisposeHierList(&list);
}

// The publication page, reached from the web page: the stored settings with their defaults shown,
// the name's field enterable only while the server is published, and what Apply stored read back
// from the structure opened again and in the page opened again.
TEST_F(WebPreferencesPageTest, ThePublicationPageStoresItsSettingsAndShowsThemAgain) {
  const std::string longName(36, 'n');
  const bool applied = RunDialog(
      0, {Click("b_PagePub"), Check([](DialogContext* c) {
            ASSERT_EQ(c, OpenPublicationPreferencesPage()) << "the publication page shows";
            EXPECT_EQ(GetDialogVariableLong(c, "PubInfOpt"), 1) << "published by default";
            EXPECT_EQ(Text(c, "PubName"), "Q9 Server");
            EXPECT_FALSE(Object("PubName")->IsDisabled());
          }),
          Click("PubName"), Type("Orders Server"), Click("PubInfOpt"), Check([](DialogContext*) {
            EXPECT_TRUE(Object("PubName")->IsDisabled()) << "no name to give while not published";
          }),
          Click("vServerName"), Type(longName), Click("Apply")});
  EXPECT_TRUE(applied);

  ASSERT_TRUE(ClosePseudoResFile(structure, true));
  TbFileSpec spec{};
  TbPathToFileSpec((folder / "structure.q9b").c_str(), &spec);
  structure = OpenPseudoResFile(&spec, false);
  ASSERT_GT(structure, 0) << PseudoResError;
  UsePseudoResFile(structure);
  int32_t option = -1;
  GetPublicationOption(&option);
  std::string name, server;
  GetPublicationName(&name);
  GetServerName(&server);
  EXPECT_EQ(option, 0);
  EXPECT_EQ(name, "Orders Server");
  EXPECT_EQ(server, longName.substr(0, 30)) << "a server name keeps 30 characters";

  const bool again = RunDialog(kPublicationPreferencesPage, {Check([&](DialogContext* c) {
                                                               EXPECT_EQ(GetDialogVariableLong(c, "PubInfOpt"), 0);
                                                               EXPECT_EQ(Text(c, "PubName"), "Orders Server");
                                                               EXPECT_EQ(Text(c, "vServerName"), longName.substr(0, 30));
                                                               EXPECT_TRUE(Object("PubName")->IsDisabled());
                                                             }),
                                                             Click("PubInfOpt"), Check([](DialogContext*) {
                                                               EXPECT_FALSE(Object("PubName")->IsDisabled());
                                                             }),
                                                             [] {
                                                               DisplayInjectKeyDown(0x1B, 0);
                                                               return true;
                                                             }});
  EXPECT_FALSE(again);
  GetPublicationOption(&option);
  EXPECT_EQ(option, 0) << "a cancelled page writes nothing";
}

// Every title of the publication page fits; "Web Server" goes back to the web page.
TEST_F(WebPreferencesPageTest, EveryTitleOfThePublicationPageFitsAndItGoesBackToTheWebPage) {
  const bool applied = RunDialog(kPublicationPreferencesPage,
                                 {Check([](DialogContext* c) {
                                    ASSERT_EQ(c, OpenPublicationPreferencesPage());
                                    for (const std::string& cut : TitlesThatDoNotFit(c)) ADD_FAILURE() << cut;
                                  }),
                                  Click("b_PageWeb"), Check([](DialogContext* c) {
                                    EXPECT_EQ(c, OpenWebPreferencesPage()) << "the web page shows again";
                                  }),
                                  [] {
                                    DisplayInjectKeyDown(0x1B, 0);
                                    return true;
                                  }});
  EXPECT_FALSE(applied);
}

TEST_F(WebPreferencesPageTest, AClientShowsThePublicationPageWithoutChangingIt) {
  SetProgramIsServer(false);
  const bool applied = RunDialog(kPublicationPreferencesPage, {Check([](DialogContext* c) {
                                                                 EXPECT_EQ(Text(c, "PubName"), "Q9 Server");
                                                                 for (const char* name : {"PubInfOpt", "PubName", "vServerName", "Apply"})
                                                                   EXPECT_TRUE(Object(name)->IsDisabled()) << name;
                                                               }),
                                                               [] {
                                                                 DisplayInjectKeyDown(0x1B, 0);
                                                                 return true;
                                                               }});
  EXPECT_FALSE(applied);
}

// The address pop-up offers "any address" and the machine's addresses (the loopback one here) while
// they fit, chooses the current one, and answers the address kept for the place chosen.
TEST_F(WebPreferencesPageTest, TheAddressListOffersTheMachinesAddressesThatFit) {
  constexpr uint32_t kLoopback = 0x7F000001;
  const bool applied = RunDialog(0, {Check([](DialogContext* c) {
                                       struct Case {
                                         uint32_t current;
                                         size_t capacity;
                                         int32_t shown, chosen;
                                         uint32_t address;
                                       };
                                       const Case kCases[] = {{kLoopback, 16, 2, 2, kLoopback},
                                                              {0, 16, 2, 1, 0},
                                                              {0x0A000001, 1, 2, 1, 0},
                                                              {kLoopback, 0, 1, 1, 0}};
                                       for (const Case& k : kCases) {
                                         std::vector<uint32_t> addresses;
                                         LoadAddressList(c, k.current, &addresses, k.capacity);
                                         EXPECT_EQ(GetDialogArraySize(c, "ipaddrlist"), k.shown) << k.capacity;
                                         EXPECT_EQ(GetDialogArraySelection(c, "ipaddrlist"), k.chosen) << k.current;
                                         EXPECT_EQ(GetChosenAddress(c, addresses), k.address) << k.current;
                                       }
                                     }),
                                     [] {
                                       DisplayInjectKeyDown(0x1B, 0);
                                       return true;
                                     }});
  EXPECT_FALSE(applied);
}

}  // namespace
