// The database properties dialog of a client against a real server (a process of its own): the keys,
// the client addresses and the text comparison changed on its pages by injected events are shown
// again by the dialog once the database was closed and opened afresh, and the server holds them as
// another client reads them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/connection/ClientOpening.h"
#include "app/shell/EditorPropertiesPages.h"
#include "app/shell/tests/PropertiesDialogSteps.h"
#include "design/structure/StructureRecords.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "server/engine/TableFromFields.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/streams/FileCodes.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/VSystem.h"

namespace {

using namespace properties_steps;

// In the server's process: a structure of one table of a long integer, the one the server serves.
void MakeStructure(const std::string& folder) {
  // The new file is made the current one before the structure and its table are added, as those
  // calls are given no file. It is updated on disk before it is set as the structure to be served.
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec((folder + "/Base.Q9B").c_str(), &spec);
  const int16_t ref = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  UsePseudoResFile(ref);
  InitEmptyStructure(0);
  int16_t table = 0, field = 0;
  // Names are Pascal strings: a length byte, here 6, then the letters. The hex escape ends at "P"
  // because that is no hex digit; a name starting with A to F would be read as part of the escape
  // and would need its literal split.
  AddTableResources(0, reinterpret_cast<const unsigned char*>("\x06People"), false, true, 20, 20, &table);
  AddFieldToTable(0, table, 0, reinterpret_cast<const unsigned char*>("\x03Key"), kFieldLong, 0, kNewFieldFlags, &field);
  UpdatePseudoResFile(ref);
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(ref));
}

// Each test gets a server process and a client opened on it in this process. The globals that say
// which side the program is on are switched to the client's for the test and `PseudoResOnServer`
// is set back in `TearDown`.
class DatabasePropertiesClient : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    SetAlertsAllowed(false);
    SetProgramIsServer(false);
    PseudoResOnServer = false;
    InitPseudoResources();
    ForgetTableDescriptors();
    // `describeIn` has to be set before the server is constructed, as the settings are handed over
    // there.
    settings.describeIn = MakeStructure;
    server = std::make_unique<TestServer>(settings);
    ASSERT_TRUE(server->started);
    OpenDatabase(firstRoot);
    ClearModalDialogScreen();
    gVSystem = &fSystem;
  }
  // The client closes its database while the server still runs, and only then is the server
  // stopped and its exit checked for 0. `gVSystem` points to a member of this fixture, so it is
  // cleared before the fixture goes. The tests on `open` and `server` let this run after a `SetUp`
  // that stopped halfway.
  void TearDown() override {
    ClearModalDialogScreen();
    gVSystem = nullptr;
    if (open) CloseClientDatabase(database);
    if (server) EXPECT_EQ(server->Stop(), 0);
    ForgetTableDescriptors();
    PseudoResOnServer = true;
    InitPseudoResources();
    LanguageProcessFixture::TearDown();
  }
  // The client's own cache of the structure in its root folder: a new folder reads all from the server.
  void OpenDatabase(TempFolder& root) {
    // A failed assertion returns from this function only, not from its caller. `open` is then
    // still false, so `TearDown` does not close a database that was never opened.
    ASSERT_EQ(OpenClientDatabase({server->Address(), false, "Designer", ""}, root.Path(), &database), 0)
        << (database.failedStep ? database.failedStep : "");
    open = true;
  }
  void ChooseProperties(std::vector<Step> steps) {
    // The dialog runs in a language process of its own, and its answer goes to `Chosen()` since
    // the lambda captures nothing. The process number returned lets the steps be played against
    // that dialog.
    const int16_t n = Spawn([](LanguageTask*) { Chosen() = ChooseDatabaseProperties(); });
    RunPropertiesSteps(n, std::move(steps));
  }
  TempFolder firstRoot, secondRoot;
  TestServerSettings settings;
  std::unique_ptr<TestServer> server;
  ClientDatabase database;
  bool open = false;
  VSystem fSystem;
};

TEST_F(DatabasePropertiesClient, ThePagesKeepWhatWasChangedOnTheServer) {
  // Controls are used only after their page was chosen, and one Apply at the end covers the
  // changes of all the pages. The second run of the dialog ends with Cancel, so it reads the
  // values without storing them again.
  ChooseProperties({Click("accmod2"), ClickPage("Client Addresses"), OnPage(5), Click("vAddressPattern"),
                    Type("127.0.0.1"), Click("bAddAddress"), ClickPage("Text and Sort"), OnPage(4),
                    Check([](DialogContext* c) { SetDialogArraySelection(c, "xcompmode", 2); }),
                    ClickPage("Connection"), OnPage(7), Click("cbAllowAutoSeg"), ClickPage("Memory"), OnPage(8),
                    Click("pourcentCache"), Type("40"), Click("Apply")});
  CloseClientDatabase(database);
  // Cleared before the reopening, so that `TearDown` does not close the same database twice if the
  // next opening fails.
  open = false;
  OpenDatabase(secondRoot);
  ChooseProperties({Check([](DialogContext* c) { EXPECT_EQ(GetDialogVariableLong(c, "accmod2"), 1); }),
                    ClickPage("Client Addresses"), OnPage(5), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogArraySize(c, "_IPAddressArray"), 1);
                      EXPECT_EQ(DialogChosenText(c, "_IPAddressArray"), "127.0.0.1");
                    }),
                    ClickPage("Text and Sort"), OnPage(4), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogArraySelection(c, "xcompmode"), 2);
                    }),
                    ClickPage("Connection"), OnPage(7),
                    Check([](DialogContext* c) { EXPECT_EQ(GetDialogVariableLong(c, "cbAllowAutoSeg"), 1); }),
                    ClickPage("Memory"), OnPage(8),
                    Check([](DialogContext* c) { EXPECT_EQ(DialogVariableString(c, "pourcentCache"), "40"); }),
                    Click("bCancel")});
  // The server's copies, as another client reads them.
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  // Returns a resource's bytes without the four that end the reply. A refused request or a reply
  // shorter than four bytes gives an empty vector, which the size checks below report before any
  // byte is read.
  auto onServer = [&other](TbTypeCode type, int16_t id) -> std::vector<uint8_t> {
    Reply r = other.Send(kRequestGetResource, Fields().L(gServerStructureRef).L(int32_t(type)).W(id).W(0));
    if (r.status != 0 || r.data.size() < 4) return {};
    r.data.resize(r.data.size() - 4);  // its stamp
    return r.data;
  };
  const std::vector<uint8_t> keys = onServer(TbFourCC("KEYS"), -1);
  // Twelve bytes are six 16-bit words; the key and its modifiers for accept are the third and
  // fourth, at bytes 4 to 7.
  ASSERT_EQ(keys.size(), 12u);
  uint16_t words[6];
  std::memcpy(words, keys.data(), sizeof words);
  EXPECT_EQ(words[2], 0x4C03) << "accept: Enter";
  EXPECT_EQ(words[3], 0x0200) << "with shift";
  const std::vector<uint8_t> addresses = onServer(TbFourCC("ALDN"), -1);
  ASSERT_EQ(addresses.size(), 34u);
  EXPECT_EQ(addresses[0], '+');
  EXPECT_EQ(std::string(addresses.begin() + 3, addresses.begin() + 3 + addresses[2]), "127.0.0.1");
  const std::vector<uint8_t> mode = onServer(TbFourCC("DICS"), -1);
  ASSERT_EQ(mode.size(), 2u);
  int16_t comparison = 0;
  std::memcpy(&comparison, mode.data(), 2);
  // The stored value is a code, not the row of the list: choosing row 2 in the dialog is held as
  // 128.
  EXPECT_EQ(comparison, 128);
  EXPECT_EQ(onServer(TbFourCC("SGGA"), -1), std::vector<uint8_t>{1}) << "automatic segmentation";
  // Only the size is checked here; the 40 typed into the dialog is compared when the dialog is
  // shown again above.
  EXPECT_EQ(onServer(TbFourCC("mem!"), -6).size(), 4u) << "the share of the memory";
}

}  // namespace
