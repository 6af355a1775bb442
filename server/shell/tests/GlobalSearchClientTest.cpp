// The global search on a client of a real server (a process of its own) whose structure holds the
// demo's project methods: every method with a line that holds the text is found at that line, as the
// method's source reads it, and the search reads nothing of the method editor's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/connection/ClientOpening.h"
#include "design/methods/GlobalSearch.h"
#include "language/core/MethodLookup.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "server/requests/ServerSessionServices.h"
#include "server/requests/tests/TestServer.h"
#include "server/shell/DemoMenuBar.h"
#include "server/shell/DemoMethodTexts.h"
#include "server/shell/DemoWebSite.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"

namespace {


// Ignores both strings and makes each login user 1, so the tests need no user list.
int16_t Designer(const std::string&, const std::string&, int16_t* user) {
  *user = 1;
  return 0;
}
ServerSessionServices gUsers{
    .checkSessionUser = Designer,
    .connectionOpened = [](int32_t, int32_t, int32_t) { return int32_t(0); },
    .connectionClosed = [](int32_t, int32_t, int32_t) {},
};

// In the server's process: a structure of one table that holds the demo's methods.
void MakeMethodsStructure(const std::string& folder) {
  // The resource system must be set up before a file is created in it, and UsePseudoResFile must
  // precede the additions, which name no file themselves.
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec((folder + "/Base.Q9B").c_str(), &spec);
  const int16_t ref = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  UsePseudoResFile(ref);
  TbHandle head = TbNewHandleClear(78);
  const int16_t none = 0;
  std::memcpy(*head, &none, 2);
  AddPseudoResource(head, TbFourCC("PRQ9"), 0);
  AddPseudoResource(TbNewHandleClear(0), TbFourCC("WNQ9"), 0);
  // A failed step ends the process at once with its own exit code: 6 for the methods or the menu
  // bar, 7 for the choice list.
  if (AddMissingDemoMethods() != 0 || AddDemoMenuBar() != 0) _exit(6);
  // A choice list whose name and one of whose items hold the text, and the picture library.
  HierList items;
  InitHierList(&items, false, 255);
  // Length-prefixed strings: \x0D is 13, the length of "Customer town". The literal is split after
  // the escape because C is a hexadecimal digit and would otherwise be read as part of it. "Paris"
  // does not hold the searched text and must stay out of the results.
  for (const char* item : {"\x05" "Paris", "\x0D" "Customer town"})
    AppendHierListTopItem(&items, reinterpret_cast<const unsigned char*>(item), 0);
  const std::vector<uint8_t> bytes = WriteHierListBytes(&items, ChoiceListHead{});
  DisposeHierList(&items);
  // The list is flattened to bytes first, then copied into a handle, so the HierList can be
  // disposed of before the resource is added.
  TbHandle list = TbNewHandle(int32_t(bytes.size()));
  std::memcpy(*list, bytes.data(), bytes.size());
  int16_t number = 0, entry = 0;
  if (!AddChoiceList(list, reinterpret_cast<const unsigned char*>("\x0E" "Customer kinds"), &number, &entry)) _exit(7);
  const struct {
    const char* name;
    int16_t number;
  } pictures[] = {{"\x04" "Logo", 3}, {"\x0D" "Customer card", 7}};
  // A 2-byte count, then 34 bytes per picture: the length-prefixed name in the first 32 and the
  // number in the last 2. The second picture thus starts at 2 + 34 = 36 and has its number at 68,
  // which makes 70 bytes in all.
  TbHandle library = TbNewHandleClear(2 + 34 * 2);
  const int16_t count = 2;
  std::memcpy(*library, &count, 2);
  for (int i = 0; i < 2; ++i) {
    std::memcpy(*library + 2 + 34 * i, pictures[i].name, size_t(pictures[i].name[0]) + 1);
    std::memcpy(*library + 2 + 34 * i + 32, &pictures[i].number, 2);
  }
  AddPseudoResource(library, TbFourCC("PIC#"), 128);
  // The additions are written out before the file is handed over as the structure.
  UpdatePseudoResFile(ref);
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(ref));
}

std::string Upper(std::string s) {
  // The parameter is an unsigned char because toupper is undefined for negative values, which a
  // plain char can hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}

class GlobalSearchClient : public ::testing::Test {
 protected:
  // Puts this process in the client's role, then starts the server and connects. The settings must
  // be complete before TestServer is constructed from them, and the method names can be loaded
  // only once the database is open.
  void SetUp() override {
    SetAlertsAllowed(false);
    SetProgramIsServer(false);
    PseudoResOnServer = false;
    InitPseudoResources();
    ForgetTableDescriptors();
    settings.session = &gUsers;
    settings.describeIn = MakeMethodsStructure;
    server = std::make_unique<TestServer>(settings);
    ASSERT_TRUE(server->started);
    ASSERT_EQ(OpenClientDatabase({server->Address(), false, "Designer", ""}, root.Path(), &database), 0)
        << (database.failedStep ? database.failedStep : "");
    LoadMethodNameList();
  }
  void TearDown() override {
    // The client closes while its server still runs. This is reached even after a fatal failure in
    // SetUp, so the database may never have been opened.
    CloseClientDatabase(database);
    if (server) {
      EXPECT_EQ(server->Stop(), 0);
    }
    ForgetTableDescriptors();
    PseudoResOnServer = true;
    InitPseudoResources();
  }

  // Members are destroyed in reverse order, so the folder the database was opened in outlasts both
  // the database and the server.
  TempFolder root;
  TestServerSettings settings;
  std::unique_ptr<TestServer> server;
  ClientDatabase database;
};

TEST_F(GlobalSearchClient, TheDemosMethodsAreFoundAtTheirFirstLineThatHoldsTheText) {
  ASSERT_EQ(ProjectMethodCount(), int16_t(DemoMethods().size())) << "the server's method list";
  for (const char* word : {"selection list", "SEND HTML TEXT", "vFindName"}) {
    GlobalSearchSettings s;
    s.text = word;
    ApplySearchKind(s, kSearchKindAnyText, true, true);
    GlobalSearchRun run(s);
    run.Run(0);
    ASSERT_TRUE(run.Done());
    std::vector<std::string> found, expected;
    for (const SearchResult& r : run.Results()) found.push_back(r.text + ":" + std::to_string(r.line));
    for (const DemoMethod& m : DemoMethods()) {
      int32_t line = 0, at = 0;
      for (const char* text : m.lines) {
        ++at;
        if (!line && Upper(text).find(Upper(word)) != std::string::npos) line = at;
      }
      if (line) expected.push_back(std::string(m.name) + ":" + std::to_string(line));
    }
    // Sorted because the order in which the search visits the methods is not part of this test.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    // Without this, a word found in no method would pass by comparing two empty lists.
    EXPECT_FALSE(expected.empty()) << word;
    EXPECT_EQ(found, expected) << word;
  }
}

// The demo's menu bar: its menu's title and its items are found by their text.
TEST_F(GlobalSearchClient, TheMenusTitlesAndItemsAreFound) {
  GlobalSearchSettings s;
  s.text = "customer";
  ApplySearchKind(s, kSearchKindAnyText, true, false);
  GlobalSearchRun run(s);
  run.Run(0);
  std::vector<std::string> menus;
  // An item carries its place in data, so the fourth becomes "New Customer/4"; a title has 0 there
  // and stays bare.
  for (const SearchResult& r : run.Results())
    if (r.icon == kResultMenu) menus.push_back(r.text + (r.data ? "/" + std::to_string(r.data) : ""));
  ASSERT_FALSE(menus.empty());
  EXPECT_EQ(menus.front(), "Customers") << "the title first";
  EXPECT_NE(std::find(menus.begin(), menus.end(), "New Customer/4"), menus.end()) << "an item at its place";
}

// The choice lists' names and items, and the library's pictures by their names.
TEST_F(GlobalSearchClient, TheChoiceListsAndTheLibrarysPicturesAreFound) {
  GlobalSearchSettings s;
  s.text = "customer";
  ApplySearchKind(s, kSearchKindAnyText, true, true);
  GlobalSearchRun run(s);
  run.Run(0);
  std::vector<std::string> found;
  for (const SearchResult& r : run.Results())
    if (r.icon == kResultList || r.icon == kResultPicture)
      found.push_back(std::to_string(r.icon) + " " + r.text + (r.reference ? " #" + std::to_string(r.reference) : ""));
  ASSERT_EQ(found.size(), 3u) << ::testing::PrintToString(found);
  // A prefix test: the choice list's reference number is given out when it is added, so only its
  // presence is checked. The item below it has no reference, while the picture shows its library
  // number, 7.
  EXPECT_EQ(found[0].rfind("452 Customer kinds #", 0), 0u) << found[0];
  EXPECT_EQ(found[1], "452 Customer town");
  EXPECT_EQ(found[2], "462 Customer card #7");
  // An object-name search looks at pictures and not at lists.
  ApplySearchKind(s, kSearchKindObjectName, true, true);
  GlobalSearchRun names(s);
  names.Run(0);
  std::vector<std::string> kinds;
  for (const SearchResult& r : names.Results())
    if (r.icon == kResultList || r.icon == kResultPicture) kinds.push_back(r.text);
  EXPECT_EQ(kinds, std::vector<std::string>{"Customer card"});
}

}  // namespace
