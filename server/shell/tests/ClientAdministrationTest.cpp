// The administration commands and selectors run by a client program against a real server (a
// process of its own whose structure lies in its database folder): a field's index made and
// dropped for the key look-up, database parameters read and set with the server's rights, the data
// file's path and segments, the journal changed and named, and a plug-in's files kept on the server.
// What the client sees is checked against what the server holds.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/connection/ClientDatabaseAccess.h"
#include "language/callback/SelectorTable.h"
#include "language/commands/tests/CommandNames.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "server/requests/tests/FolderStructure.h"
#include "server/requests/tests/TestServer.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "toolbox/system/ProgramKind.h"

namespace {

class ClientAdministration : public ClientMethodFixture {
 protected:
  ClientAdministration() : ClientMethodFixture(kFolderStructureSettings) {}

  // The canonical path has its symbolic links resolved, which is the form the journal's name is
  // compared with.
  std::string Folder() const { return std::filesystem::canonical(server.folder.Path()).string(); }
};

// Five records get 10, 20, 30, 40 and 50 in field 2. The look-up of 30 runs while the index exists
// and must give 2, since records are numbered from 0; only then is the index dropped.
TEST_F(ClientAdministration, AFieldIndexMadeFromAClientServesTheKeyLookUpUntilDropped) {
  const Outcome o = RunOnClientAs(
      "Designer",
      {"For($i;1;5)", "%NEW CURRENT RECORD%([1])", "[1:2]:=$i*10", "%STORE CURRENT RECORD%([1])", "End for",
       "%SET FIELD INDEX%([1:2];(1=1);50)", "vKey:=30", "<>vFound:=%FIND KEY%([1:2];vKey)",
       "%SET FIELD INDEX%([1:2];(1=0))"},
      {"<>vFound"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values.at("<>vFound"), "2") << "the third record holds 30";
  // This looks at the client's own table descriptor, where -1 means no index; the observer below
  // asks the server itself.
  EXPECT_EQ(FieldWord(GetTableDescriptor(1), 2, kFieldEntryIndex), -1) << "the field lost its index";
  TestClient observer;
  ASSERT_EQ(observer.Open(server), 0);
  ASSERT_EQ(observer.Session("Designer"), 0);
  // Asking the server to delete the index must fail, which shows that the drop reached the server
  // and not just the client's descriptor.
  EXPECT_EQ(observer.Send(kRequestDeleteIndex, Fields().W(1)).status, kBadRequestData)
      << "no field of the server has the index any more";

  const Outcome refused = RunOnClientAs("Guest", {"%SET FIELD INDEX%([1:2];(1=1))"}, {});
  EXPECT_EQ(refused.error, kNoDesignAccess) << "a guest may not index a field";
}

// The parameter is read, set to 40000 and read again, once with a table argument and once without.
// The value comes back as 32767 because the server limits it to that maximum.
TEST_F(ClientAdministration, DatabaseParametersAreTheServersAndSettingNeedsDesignAccess) {
  const Outcome o = RunOnClientAs("Designer",
                                {"<>vBefore:=%GET DATABASE PARAMETER%([1];7)",
                                 "%SET DATABASE PARAMETER%([1];7;40000)", "<>vAfter:=%GET DATABASE PARAMETER%(7)"},
                                {"<>vBefore", "<>vAfter"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values.at("<>vBefore"), "10") << "the web processes' default";
  EXPECT_EQ(o.values.at("<>vAfter"), "32767") << "kept within 0 to 32,767 by the server";
  TestClient observer;
  ASSERT_EQ(observer.Open(server), 0);
  ASSERT_EQ(observer.Session("Guest"), 0);
  const uint8_t head[2] = {0, 0};
  // A second session, opened as Guest, reads the same 32767. The value is therefore held by the
  // server for every session, and reading it needs no design access.
  EXPECT_EQ(observer.Send(kRequestDatabaseParameter, Fields().Put(head, 2).W(1).L(7).L(0)).Long(), 32767)
      << "the server keeps the value";

  const Outcome guest = RunOnClientAs("Guest", {"%SET DATABASE PARAMETER%([1];7;5)"}, {});
  EXPECT_NE(guest.error, 0) << "a guest may not set a parameter";
  const Outcome outside = RunOnClientAs("Designer", {"<>vBad:=%GET DATABASE PARAMETER%([1];35)"}, {});
  EXPECT_NE(outside.error, 0) << "no selector 35";
}

// The method collects each answer along with OK, because OK tells a missing journal from a named
// one: with no journal the name is empty and OK is 0. A data file number with no segment, here 2,
// gives an empty path. The journal is given as a bare file name and must come back as a full path
// in the database folder; the star then stops journaling.
TEST_F(ClientAdministration, TheDataFileAndTheJournalAreTheServers) {
  const Outcome o = RunOnClientAs(
      "Designer",
      {"<>vPath:=%DATA FILE PATH%", "<>vSecond:=%DATA FILE PATH%(2)", "%DATA SEGMENT LIST%(<>aSegments)",
       "<>vFirst:=<>aSegments{1}", "<>vNone:=%JOURNAL FILE NAME%",
       "<>vNoneOK:=OK", "%CHANGE JOURNAL FILE%(\"Journal.Q9L\")", "<>vChanged:=OK",
       "<>vJournal:=%JOURNAL FILE NAME%", "<>vJournalOK:=OK", "%CHANGE JOURNAL FILE%(*)", "<>vStopped:=OK",
       "<>vAfter:=%JOURNAL FILE NAME%"},
      {"<>vPath", "<>vSecond", "<>vFirst", "<>vNone", "<>vNoneOK", "<>vChanged", "<>vJournal",
       "<>vJournalOK", "<>vStopped", "<>vAfter"});
  EXPECT_EQ(o.error, 0);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"<>vPath", server.folder.Path() + "/Data.Q9D"},
      {"<>vSecond", ""},
      {"<>vFirst", server.folder.Path() + "/Data.Q9D"},
      {"<>vNone", ""},
      {"<>vNoneOK", "0"},
      {"<>vChanged", "1"},
      {"<>vJournal", Folder() + "/Journal.Q9L"},
      {"<>vJournalOK", "1"},
      {"<>vStopped", "1"},
      {"<>vAfter", ""},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(o.values.at(name), value) << name;
  // Stopping the journal leaves its file on disk, so it can still be checked after the method
  // ends.
  EXPECT_TRUE(std::filesystem::exists(server.folder / "Journal.Q9L"));

  const Outcome guest = RunOnClientAs("Guest", {"%CHANGE JOURNAL FILE%(\"Other.Q9L\")"}, {});
  EXPECT_EQ(guest.error, kNoDesignAccess) << "a guest may not change the journal: the refusal is reported";
  EXPECT_FALSE(std::filesystem::exists(server.folder / "Other.Q9L"));
}

// Builds the counted string the selectors take: a length byte, then the characters without a
// terminator. "Plug.dat" becomes 8 followed by eight bytes. The length has to fit in one byte, so
// only short names may be passed.
EngineBlock NamedBlock(const std::string& name) {
  EngineBlock block;
  block.text[0] = uint8_t(name.size());
  std::memcpy(block.text + 1, name.data(), name.size());
  return block;
}

// Calls the plug-in selectors directly from a client process: 127 makes sure a file exists, 101
// writes it and 100 reads it. The process only fills in the result, and the expectations run after
// it has ended.
TEST_F(ClientAdministration, APluginsFilesAreKeptInTheDatabaseFolder) {
  struct Result {
    // The existence flags start at -1, so a call that never ran cannot pass for an answer of 0 or
    // 1.
    int16_t ensureError = 0, ensureExisted = -1, ensureAgainExisted = -1, writeError = 0, readError = 0;
    std::string read;
    int16_t outsideError = 0, guestError = 0;
  } r;
  const int16_t process = Spawn([&](LanguageTask*) {
    if (OpenProcessConnection(server.Address().c_str(), "Designer", "") != 0) return;
    EngineBlock ensure = NamedBlock("Plug.dat");
    FindSelectorService(127, false)(127, ensure);
    r.ensureError = ensure.error;
    r.ensureExisted = int16_t(ensure.first);
    FindSelectorService(127, false)(127, ensure);
    r.ensureAgainExisted = int16_t(ensure.first);
    EngineBlock write = NamedBlock("Plug.dat");
    static const char kBytes[] = "the plug-in's settings";
    // For a write the handle field carries a plain pointer to the bytes and the second field their
    // count; a read instead returns a real handle, which the caller must dispose of.
    write.handle = reinterpret_cast<intptr_t>(kBytes);
    // The terminator is left out: the array has 23 bytes and 22 are written, matching the text
    // expected in the file.
    write.second = intptr_t(sizeof kBytes - 1);
    FindSelectorService(101, false)(101, write);
    r.writeError = write.error;
    EngineBlock read = NamedBlock("Plug.dat");
    FindSelectorService(100, false)(100, read);
    r.readError = read.error;
    if (auto h = reinterpret_cast<TbHandle>(read.handle)) {
      r.read.assign(*h, *h + TbGetHandleSize(h));
      TbDisposeHandle(h);
    }
    EngineBlock outside = NamedBlock("../Plug.dat");
    FindSelectorService(101, false)(101, outside);
    r.outsideError = outside.error;
    // The Designer's connection must be closed first, so that the next calls run with the Guest's
    // rights.
    CloseAllServerConnections();
    if (OpenProcessConnection(server.Address().c_str(), "Guest", "") != 0) return;
    EngineBlock guest = NamedBlock("Guest.dat");
    FindSelectorService(101, false)(101, guest);
    r.guestError = guest.error;
  });
  ASSERT_GT(process, 0);
  // The spawned process advances only through scheduler passes. The short sleep on every sixteenth
  // pass gives the server, a separate process, time to answer, and the pass limit keeps a stuck
  // process from hanging the test.
  for (int i = 0; i < 20000 && ProcessIsAlive(process); ++i) {
    RunSchedulerPass(false);
    if (i % 16 == 15) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(r.ensureError, 0);
  EXPECT_EQ(r.ensureExisted, 0) << "made by the first call";
  EXPECT_EQ(r.ensureAgainExisted, 1) << "there for the second";
  EXPECT_EQ(r.writeError, 0);
  EXPECT_EQ(r.readError, 0);
  EXPECT_EQ(r.read, "the plug-in's settings");
  // Reading the file directly from the server's folder proves where the bytes were stored, without
  // relying on selector 100.
  std::ifstream stored(server.folder / "Plug.dat");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), "the plug-in's settings");
  EXPECT_EQ(r.outsideError, kBadRequestData) << "a name that leaves the folder";
  EXPECT_EQ(r.guestError, kNoDesignAccess);
  EXPECT_FALSE(std::filesystem::exists(server.folder / "Guest.dat"));
}

}  // namespace
