// A client's mirror of the server's structure against a real server: resources fetched on first use
// and kept in the local cache file, the cache's copies judged by their stamps when the mirror opens
// again, changes sent to the server and heard of by the other clients (a flood of them too, with
// idle clients beside), edit locks between two clients, and crafted requests that name files
// outside the database folder or run short.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "server/requests/tests/TestServer.h"
#include "tests/MemoryLimit.h"
#include "platform/porting/TbFiles.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "toolbox/streams/PseudoResources.h"
#include "tests/PassesWhile.h"

namespace {

// Runs the client side of the pseudo-resource files in the test process against a TestServer whose
// process builds its files with MakeServedFiles and passes their numbers back through the file
// "refs". The mirror uses the test process's own connection, while a TestClient plays another
// client and sends raw requests, so the server's state can be read without passing through the
// mirror. Differences of Requests show whether a read needed the server. Notices of others'
// changes reach the mirror with a reply, hence the calls of Poll.
constexpr TbTypeCode kText = TbFourCC("TEXT");
constexpr TbTypeCode kMany = TbFourCC("MANY");
constexpr int16_t kManyCount = 2000;  // a map image of more than one piece

TbFileSpec SpecOf(const std::string& path) {
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  return spec;
}

// The handle holds the text's bytes alone, with no length byte or closing zero, so its size is the
// text's length and TextOf can turn it back.
TbHandle HandleOf(const std::string& text) {
  TbHandle h = TbNewHandle(int32_t(text.size()));
  std::memcpy(*h, text.data(), text.size());
  return h;
}

// A null handle reads as "(none)", which the flood test expects for removed resources.
std::string TextOf(TbHandle h) {
  return h ? std::string(*h, *h + TbGetHandleSize(h)) : std::string("(none)");
}

// The path is a neighbour of the folder, not inside it: /a/b gives /a/b.outside.Q9B. It starts
// with the folder's own path, so comparing bare prefixes would take it for inside. Removing the
// folder does not remove it, so the tests delete these files themselves.
std::string Outside(const std::string& folder, const char* what) { return folder + "." + what + ".Q9B"; }

// AddPseudoResource is given no file, so the texts go into the file just created. That file is
// left open, and the number returned refers to it.
int16_t MakeFile(const std::string& path, const std::vector<std::pair<int16_t, std::string>>& texts) {
  TbFileSpec spec = SpecOf(path);
  const int16_t ref = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  for (const auto& [id, text] : texts) AddPseudoResource(HandleOf(text), kText, id);
  UpdatePseudoResFile(ref);
  return ref;
}

// In the server's process: the structure and its alternate in the database folder, a file outside
// it, and one reached through a link in the folder that leads outside. Their numbers go to "refs".
void MakeServedFiles(const std::string& folder) {
  InitPseudoResources();
  PseudoResOnServer = true;
  const int16_t outside = MakeFile(Outside(folder, "outside"), {{128, "secret"}});
  const int16_t target = MakeFile(Outside(folder, "linked"), {{128, "secret too"}});
  // The target is closed and then opened again through the link, so the server holds it under a
  // path that looks inside the folder while the data lie outside.
  ClosePseudoResFile(target, true);
  std::filesystem::create_symlink(Outside(folder, "linked"), folder + "/Linked.Q9B");
  TbFileSpec linkSpec = SpecOf(folder + "/Linked.Q9B");
  const int16_t linked = OpenPseudoResFile(&linkSpec, false);
  const int16_t alternate = MakeFile(folder + "/Base.Q9A", {{300, "alternate"}});
  gPseudoResManager->FileOfRef(alternate)->SetTag(kPseudoResTagAlternate);
  // The structure is made last: the adds and the naming below are given no file and must land in
  // it.
  const int16_t structure = MakeFile(folder + "/Base.Q9B", {{128, "first"}, {129, "second"}, {130, "third"}});
  for (int16_t id = 1; id <= kManyCount; ++id) AddPseudoResource(HandleOf("m" + std::to_string(id)), kMany, id);
  // The first byte is the name's length, 5. The hex escape ends at G; a name starting with A to F
  // would be swallowed into the escape.
  SetPseudoResourceName(kText, 128, reinterpret_cast<const unsigned char*>("\x05Greet"));
  UpdatePseudoResFile(structure);
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(structure));
  // ReadRefs reads these four numbers back in the same order. The stream is a temporary, so the
  // file is written and closed when this statement ends.
  std::ofstream(folder + "/refs") << structure << ' ' << alternate << ' ' << outside << ' ' << linked;
}

struct ServedRefs {
  int32_t structure = 0, alternate = 0, outside = 0, linked = 0;
};

ServedRefs ReadRefs(const TestServer& server) {
  ServedRefs r;
  std::ifstream(server.folder / "refs") >> r.structure >> r.alternate >> r.outside >> r.linked;
  return r;
}

uint64_t Requests() { return CurrentServerConnection() ? CurrentServerConnection()->requestCount : 0; }

void Poll() {
  if (TbHandle h = ClientSendServerRequest(kRequestPoll, nullptr, 0, 0, 0)) TbDisposeHandle(h);
}

// Twelve bytes: file number, type, id and a closing zero word. DataHead leaves that word out, so
// its data begin at byte 10.
Fields Address(int32_t ref, TbTypeCode type, int16_t id) { return Fields().L(ref).L(int32_t(type)).W(id).W(0); }
// The head of a resource data block; the data follow it.
Fields DataHead(int32_t ref, TbTypeCode type, int16_t id) { return Fields().L(ref).L(int32_t(type)).W(id); }

// A reply of exactly four bytes is an empty resource and gives an empty string; a shorter one
// gives "(short)", so the two can be told apart.
std::string ResourceText(const Reply& r) {  // the data of a reply to 24 or 42, the stamp cut off
  return r.data.size() >= 4 ? std::string(r.data.begin(), r.data.end() - 4) : "(short)";
}

class RemoteResourceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPseudoResources();
    TestServerSettings settings;
    settings.prepareIn = MakeServedFiles;
    server = std::make_unique<TestServer>(settings);
    ASSERT_TRUE(server->started);
    refs = ReadRefs(*server);
    ASSERT_NE(refs.structure, 0);
    ASSERT_EQ(OpenProcessConnection(server->Address().c_str(), "Designer", ""), 0);
  }
  // The order matters: the mirror closes while its connection is open, the connections close
  // before the server stops, and the outside files go last, when the server no longer has them
  // open.
  void TearDown() override {
    if (mirror) ClosePseudoResFile(mirror, true);
    CloseAllServerConnections();
    EXPECT_EQ(server->Stop(), 0);
    for (const char* what : {"outside", "linked"}) std::filesystem::remove(Outside(server->folder.Path(), what));
  }
  int16_t OpenMirror() {
    mirror = OpenServerStructure(SpecOf(cache / "Base.LOCQ"));
    return mirror;
  }
  // Zeroing the number keeps TearDown from closing the mirror a second time.
  void CloseMirror() {
    ClosePseudoResFile(mirror, true);
    mirror = 0;
  }

  std::unique_ptr<TestServer> server;
  ServedRefs refs;
  TempFolder cache;
  int16_t mirror = 0;
};

TEST_F(RemoteResourceFile, TheMirrorFetchesOnFirstUseAndReadsUnchangedResourcesFromItsCacheWhenOpenedAgain) {
  ASSERT_NE(OpenMirror(), 0) << PseudoResError;
  EXPECT_EQ(gServerStructureRef, refs.structure);
  EXPECT_EQ(gServerAlternateRef, refs.alternate);
  CPseudoResFile* file = gPseudoResManager->FileOfRef(mirror);
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->IsLocal());
  EXPECT_EQ(file->CountResources(kMany, true), kManyCount) << "the map came in several pieces";
  EXPECT_EQ(TextOf(GetPseudoResource(kMany, kManyCount, true)), "m2000");
  EXPECT_EQ(TextOf(GetPseudoResource(kText, 128, true)), "first");
  // 128 has been fetched already, so the count taken here covers 129 alone: one request for the
  // first get, none for the second.
  const uint64_t before = Requests();
  EXPECT_EQ(TextOf(GetPseudoResource(kText, 129, true)), "second");
  EXPECT_EQ(Requests(), before + 1) << "a resource not held is fetched";
  EXPECT_EQ(TextOf(GetPseudoResource(kText, 129, true)), "second");
  EXPECT_EQ(Requests(), before + 1) << "a resource held is not fetched again";
  unsigned char name[32] = {};
  EXPECT_TRUE(GetPseudoResourceName(kText, 128, name));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Greet");
  EXPECT_EQ(GetNamedPseudoResourceID(kText, reinterpret_cast<const unsigned char*>("\x05Greet"), true), 128);
  CloseMirror();

  ASSERT_NE(OpenMirror(), 0);
  EXPECT_EQ(TextOf(GetPseudoResource(kText, 128, true)), "first");
  // The cache now holds 128 and 129 from the first opening but not 130, so reading 129 costs no
  // request and reading 130 costs one.
  const uint64_t reopened = Requests();
  EXPECT_EQ(TextOf(GetPseudoResource(kText, 129, true)), "second");
  EXPECT_EQ(Requests(), reopened) << "an unchanged resource comes from the cache";
  EXPECT_EQ(TextOf(GetPseudoResource(kText, 130, true)), "third");
  EXPECT_EQ(Requests(), reopened + 1) << "one the cache never held is fetched";
}

// The cache keeps a copy whose stamp lies within 30 seconds of the server's, and drops one 31
// seconds older.
TEST_F(RemoteResourceFile, ACacheCopyIsKeptWithinThirtySecondsOfTheServersStamp) {
  ASSERT_NE(OpenMirror(), 0);
  const uint32_t stamp128 = GetPseudoResourceStamp(kText, 128, true);
  const uint32_t stamp129 = GetPseudoResourceStamp(kText, 129, true);
  ASSERT_NE(GetPseudoResource(kText, 128, true), nullptr);
  ASSERT_NE(GetPseudoResource(kText, 129, true), nullptr);
  CloseMirror();
  {
    // The cache is opened as a file of its own once the mirror is closed, and given texts the
    // server never had. The text read later thus tells where it came from: "kept copy" is the
    // cache's, "second" the server's.
    auto* cacheFile = new CPseudoResFile(SpecOf(cache / "Base.LOCQ"), false);
    ASSERT_TRUE(cacheFile->Open(false));
    ASSERT_TRUE(cacheFile->WriteNewResource("kept copy", 9, kText, 128, stamp128 - 30));
    ASSERT_TRUE(cacheFile->WriteNewResource("old copy", 8, kText, 129, stamp129 - 31));
    cacheFile->Close(true);
  }
  ASSERT_NE(OpenMirror(), 0);
  EXPECT_EQ(TextOf(GetPseudoResource(kText, 128, true)), "kept copy");
  EXPECT_EQ(TextOf(GetPseudoResource(kText, 129, true)), "second");
}

TEST_F(RemoteResourceFile, ChangesGoToTheServerAndTheOtherClientsHearOfTheirs) {
  ASSERT_NE(OpenMirror(), 0);
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);

  TbHandle first = GetPseudoResource(kText, 128, true);
  ASSERT_NE(first, nullptr);
  // The text grows from 5 bytes to 7, so the handle is resized before the copy and dereferenced
  // after it, because resizing may move the block.
  TbSetHandleSize(first, 7);
  std::memcpy(*first, "changed", 7);
  EXPECT_TRUE(ChangedPseudoResource(first)) << PseudoResError;
  EXPECT_EQ(ResourceText(other.Send(kRequestGetResource, Address(refs.structure, kText, 128))), "changed");
  EXPECT_TRUE(AddPseudoResource(HandleOf("added here"), kText, 131));
  EXPECT_EQ(ResourceText(other.Send(kRequestGetResource, Address(refs.structure, kText, 131))), "added here");

  // The mirror must hold 129 before the other client changes it; otherwise the get below would
  // fetch the new text and prove nothing about notices.
  ASSERT_EQ(TextOf(GetPseudoResource(kText, 129, true)), "second");
  EXPECT_EQ(other.Send(kRequestChangedResource, DataHead(refs.structure, kText, 129).Bytes("from the other")).status, 0);
  EXPECT_EQ(other.Send(kRequestAddResource, DataHead(refs.structure, kText, 140).Bytes("new there")).status, 0);
  // The structure has no resource 999; changing or removing it still answers status 0.
  EXPECT_EQ(other.Send(kRequestChangedResource, DataHead(refs.structure, kText, 999).Bytes("x")).status, 0);
  EXPECT_EQ(other.Send(kRequestRemoveResource, Address(refs.structure, kText, 999)).status, 0);
  EXPECT_EQ(TextOf(GetPseudoResource(kText, 129, true)), "second") << "no notice before the next exchange";
  Poll();
  EXPECT_EQ(TextOf(GetPseudoResource(kText, 129, true)), "from the other") << "the notice made it stale";
  CPseudoResFile* file = gPseudoResManager->FileOfRef(mirror);
  EXPECT_EQ(file->FindResourceHandle(kText, 140), nullptr) << "an added resource has no data yet";
  EXPECT_EQ(TextOf(GetPseudoResource(kText, 140, true)), "new there") << "the first get fetches it";
  EXPECT_EQ(file->GetCacheFile()->GetStamp(kText, 129, true), file->GetStamp(kText, 129, true))
      << "the new data went into the cache";
}

// Finds the line that starts with "VmRSS:" and parses what follows; std::stol skips the blanks and
// stops before the unit, so "VmRSS:   5120 kB" gives 5120. Without such a line the result is -1,
// which the flood test's check of its first measurement catches.
long ResidentKilobytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Far more changes than the server keeps for one client, made while five clients and the mirror's
// own connection say nothing: the server's memory stays bounded, an idle client's next reply is
// small, and the mirror, once it has heard, reads back every resource's latest contents.
TEST_F(RemoteResourceFile, AFloodOfChangesHoldsBoundedMemoryAndLeavesTheMirrorRight) {
  constexpr int kDesignNotices = 60000;
  // Ids 1 to 1000 are held and later made stale, 1001 to 1950 are changed without being held, 1951
  // to 2000 are changed and then removed, and 3001 to 3300 are added.
  constexpr int16_t kHeld = 1000;          // the mirror holds these before the flood
  constexpr int16_t kFirstAdded = 3001, kLastAdded = 3300;
  constexpr int16_t kFirstRemoved = 1951;  // never held: a get after the removal finds nothing
  ASSERT_NE(OpenMirror(), 0) << PseudoResError;
  for (int16_t id = 1; id <= kHeld; ++id) ASSERT_EQ(TextOf(GetPseudoResource(kMany, id, true)), "m" + std::to_string(id));
  std::vector<std::unique_ptr<TestClient>> idle;
  for (int k = 0; k < 5; ++k) {
    idle.push_back(std::make_unique<TestClient>());
    ASSERT_EQ(idle.back()->Open(*server), 0);
    ASSERT_EQ(idle.back()->Session("Designer"), 0);
  }
  TestClient other;
  ASSERT_EQ(other.Open(*server), 0);
  ASSERT_EQ(other.Session("Designer"), 0);
  // Measured after every client has connected, so that the growth below comes from the flood and
  // not from opening the sessions.
  const long before = ResidentKilobytes(server->pid);
  ASSERT_GT(before, 0);

  for (int k = 0; k < kDesignNotices; ++k) {
    Fields notice;
    // The word and the long take 6 bytes, and zeros fill the rest up to kDesignNoticeBytes. Both
    // values repeat after 1,000 steps, so the 60,000 notices are 1,000 different ones, each sent
    // 60 times.
    notice.W(int16_t(2 + k % 4)).L(k % 1000).Put(std::vector<uint8_t>(kDesignNoticeBytes - 6, 0).data(),
                                                 kDesignNoticeBytes - 6);
    ASSERT_EQ(other.Send(kRequestDesignNotice, notice).status, 0);
  }
  // Two rounds give each id two changes, and only the second text, "b7" for id 7, is right at the
  // end.
  for (const char* round : {"a", "b"})
    for (int16_t id = 1; id <= kManyCount; ++id)
      ASSERT_EQ(other.Send(kRequestChangedResource, DataHead(refs.structure, kMany, id).Bytes(round + std::to_string(id))).status, 0);
  for (int16_t id = kFirstAdded; id <= kLastAdded; ++id)
    ASSERT_EQ(other.Send(kRequestAddResource, DataHead(refs.structure, kMany, id).Bytes("new" + std::to_string(id))).status, 0);
  for (int16_t id = kFirstRemoved; id <= kManyCount; ++id)
    ASSERT_EQ(other.Send(kRequestRemoveResource, Address(refs.structure, kMany, id)).status, 0);
  const long grown = ResidentKilobytes(server->pid) - before;
  // The limit is 8 MB for everything kept for the six silent connections together, tested only
  // where the resident size reflects what is kept.
  if (kResidentSizeShowsWhatIsKept)
    EXPECT_LT(grown, 8 * 1024) << "the server grew by " << grown << " KB for the notices of six idle clients";

  // The mirror's connection hears first; each resource then reads as the server has it.
  Poll();
  CPseudoResFile* file = gPseudoResManager->FileOfRef(mirror);
  ASSERT_NE(file, nullptr);
  int wrong = 0;
  std::string firstWrong;
  // Counts the mismatches and keeps the first, so a broken mirror gives one readable failure
  // instead of up to 2,300.
  auto check = [&](int16_t id, const std::string& expected) {
    const std::string got = TextOf(GetPseudoResource(kMany, id, true));
    if (got == expected) return;
    if (wrong++ == 0) firstWrong = std::to_string(id) + ": " + got + " for " + expected;
  };
  for (int16_t id = 1; id < kFirstRemoved; ++id) check(id, "b" + std::to_string(id));
  for (int16_t id = kFirstAdded; id <= kLastAdded; ++id) check(id, "new" + std::to_string(id));
  for (int16_t id = kFirstRemoved; id <= kManyCount; ++id) check(id, "(none)");
  EXPECT_EQ(wrong, 0) << "resources read wrong after the flood, the first " << firstWrong;
  EXPECT_EQ(file->CountResources(kMany, true), kManyCount + (kLastAdded - kFirstAdded + 1))
      << "the added resources have their entries (the removed ones keep theirs, as for one notice)";

  // An idle client's next reply brings the little the server kept for it.
  ReceivedServerNotices() = {};
  // The 60,000 design notices take at least 6 bytes each, 360,000 in all, so a reply under 65,536
  // bytes cannot have carried them one by one.
  const uint64_t received = idle.front()->connection.bytesReceived;
  EXPECT_EQ(idle.front()->Send(kRequestPoll).status, 0);
  const uint64_t brought = idle.front()->connection.bytesReceived - received;
  EXPECT_LT(brought, 64u * 1024) << "an idle client's reply brought " << brought << " bytes of notices";
}

TEST_F(RemoteResourceFile, OneClientAtATimeHoldsTheEditLockOfAResource) {
  ASSERT_NE(OpenMirror(), 0);
  auto other = std::make_unique<TestClient>();
  ASSERT_EQ(other->Open(*server), 0);
  ASSERT_EQ(other->Session("Designer"), 0);
  const Fields text128 = Address(refs.structure, kText, 128);

  // Starts true so that the check below proves the call wrote it.
  bool busy = true;
  EXPECT_EQ(TextOf(FetchPseudoResource(kText, 128, &busy, true)), "first");
  EXPECT_FALSE(busy);
  Reply r = other->Send(kRequestFetchForEditing, text128);
  EXPECT_EQ(r.status, kEditLockHeld);
  EXPECT_EQ(ResourceText(r), "first") << "the data comes with the busy status";
  const int16_t holder = other->Send(kRequestEditOwner, text128).Word();
  EXPECT_NE(holder, 0);
  EXPECT_EQ(GetPseudoResourceLockOwner(kText, 128), holder) << "the mirror asks the server";

  EXPECT_TRUE(ReleasePseudoResourceLock(kText, 128));
  EXPECT_EQ(other->Send(kRequestFetchForEditing, text128).status, 0) << "free once released";
  // The other client's fetch above took the lock, so this one is told that the resource is busy.
  FetchPseudoResource(kText, 128, &busy, true);
  EXPECT_TRUE(busy) << "now the other client holds it";

  other.reset();  // its connection ends: its locks go with it
  // The server notices the closed connection in its own time, so the owner is asked for up to 200
  // times, 10 ms apart, about 2 seconds in all, until it is 0. After that the check below decides.
  for (int i = 0; i < 200 && GetPseudoResourceLockOwner(kText, 128) != 0; ++i) usleep(10000);
  FetchPseudoResource(kText, 128, &busy, true);
  EXPECT_FALSE(busy);
}

// Two processes of one client that want the same resource the mirror does not hold send one
// request: the second waits while the first fetches, then finds the data. The server's request log
// counts the fetches.
std::string gFetched[2];
// The process functions take no argument, so each process has its own wrapper and its own slot,
// and neither overwrites the other's result.
void FetchInProcess(int k) { gFetched[k] = TextOf(GetPseudoResource(kText, 130, true)); }
void FirstProcess() { FetchInProcess(0); }
void SecondProcess() { FetchInProcess(1); }

TEST(RemoteResourceProcesses, TwoProcessesWantingOneResourceSendOneRequest) {
  InitPseudoResources();
  TestServerSettings settings;
  settings.prepareIn = MakeServedFiles;
  settings.logMode = 1;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  // The cache folder is new, so 130 has to come from the server and cannot be found in an earlier
  // copy.
  TempFolder cache;
  const int16_t mirror = OpenServerStructure(SpecOf(cache / "Base.LOCQ"));
  ASSERT_NE(mirror, 0);
  InitSchedulerSettings();
  const int16_t first = CreateProcessFiber(FirstProcess, 4, 256 * 1024, true);
  const int16_t second = CreateProcessFiber(SecondProcess, 4, 256 * 1024, true);
  RunPassesWhile([&] { return (ProcessIsAlive(first) || ProcessIsAlive(second)); }, false);
  EXPECT_EQ(gFetched[0], "third");
  EXPECT_EQ(gFetched[1], "third");
  DisposeSchedulerTables();
  ClosePseudoResFile(mirror, true);
  CloseAllServerConnections();
  // The server is stopped before its log is read, so no line is still to be written.
  ASSERT_EQ(server.Stop(), 0);
  int fetches = 0;
  for (const auto& entry : std::filesystem::directory_iterator(server.LogPath())) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> fields;
      std::stringstream words(line);
      for (std::string f; std::getline(words, f, '\t');) fields.push_back(f);
      // The fifth tab-separated field is the request's code. Lines with fewer fields are passed
      // over, which also keeps the index in range.
      if (fields.size() > 4 && fields[4] == std::to_string(kRequestGetResource)) ++fetches;
    }
  }
  EXPECT_EQ(fetches, 1) << "one request for the two processes";
  for (const char* what : {"outside", "linked"}) std::filesystem::remove(Outside(server.folder.Path(), what));
}

// A user who may not change the design, for the table of crafted requests.
int16_t AnnIsNoDesigner(const std::string& name, const std::string&, int16_t* user) {
  *user = name == "Ann" ? 5 : 1;
  // Every name is let in; Ann becomes user 5 and anyone else user 1, and the difference shows
  // later in the requests that change the design.
  return 0;
}
int32_t NoMethod(int32_t, int32_t, int32_t) { return 0; }
void NoClosingMethod(int32_t, int32_t, int32_t) {}
ServerSessionServices gAnnSession{
    .checkSessionUser = AnnIsNoDesigner,
    .connectionOpened = NoMethod,
    .connectionClosed = NoClosingMethod,
};

TEST(RemoteResourceRequests, CraftedRequestsAreRefusedAndFilesOutsideTheDatabaseFolderAreNeverServed) {
  TestServerSettings settings;
  settings.prepareIn = MakeServedFiles;
  settings.session = &gAnnSession;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  const ServedRefs refs = ReadRefs(server);
  TestClient designer, ann;
  ASSERT_EQ(designer.Open(server), 0);
  ASSERT_EQ(designer.Session("Designer"), 0);
  ASSERT_EQ(ann.Open(server), 0);
  ASSERT_EQ(ann.Session("Ann"), 0);
  std::string longName(38, '\0');
  // Byte 6 gives a name length of 200, while only 31 bytes follow it in the 38-byte record.
  longName[6] = char(200);
  struct Case {
    const char* what;
    TestClient* client;
    int16_t code;
    Fields data;
    int16_t status;
  };
  // The outside and linked files are open in the server, so kPseudoResNoFile for them comes from
  // where they lie, not from an unknown number as with 9999. The cases on the users and groups,
  // the new id and the ready value answer 0, so their data is checked after the loop.
  const Case cases[] = {
      {"a file outside the folder", &designer, kRequestGetResource, Address(refs.outside, kText, 128), kPseudoResNoFile},
      {"a link that leads outside", &designer, kRequestGetResource, Address(refs.linked, kText, 128), kPseudoResNoFile},
      {"its map", &designer, kRequestResourceMap, Fields().L(refs.linked).L(0).L(0), kPseudoResNoFile},
      {"writing outside", &designer, kRequestChangedResource, DataHead(refs.outside, kText, 128).Bytes("x"),
       kPseudoResNoFile},
      {"no file of that number", &designer, kRequestGetResource, Address(9999, kText, 128), kPseudoResNoFile},
      {"an address cut short", &designer, kRequestGetResource, Fields().L(refs.structure).W(1), kBadRequestData},
      {"a data block without its head", &designer, kRequestAddResource, Fields().L(refs.structure), kBadRequestData},
      {"a map request without its reference", &designer, kRequestResourceMap, Fields().W(1), kBadRequestData},
      {"a name longer than its field", &designer, kRequestResourceID, Fields().Bytes(longName), kBadRequestData},
      {"a name record cut short", &designer, kRequestSetResourceName, Fields().L(int32_t(kText)).W(128), kBadRequestData},
      {"a change without design access", &ann, kRequestChangedResource,
       DataHead(refs.structure, kText, 128).Bytes("x"), -9991},
      {"a removal without design access", &ann, kRequestRemoveResource, Address(refs.structure, kText, 128), -9991},
      {"a name set without design access", &ann, kRequestSetResourceName,
       Fields().L(int32_t(kText)).W(128).Name("Hi"), -9991},
      {"reading is open to every user", &ann, kRequestGetResource, Address(refs.structure, kText, 128), 0},
      {"the users and groups never leave", &designer, kRequestGetResource,
       Address(refs.structure, kUsersAndGroupsType, 1), 0},
      {"an unknown file's new id is 1", &designer, kRequestUniqueResourceID, Address(refs.outside, kText, 0), 0},
      {"releasing on an unknown file", &designer, kRequestReleaseEditLock, Address(refs.outside, kText, 128), 0},
      {"a wrong ready value", &designer, kRequestRemoteOpened, Fields().L(1).L(0).L(0), 0},
  };
  for (const Case& c : cases) {
    const Reply r = c.client->Send(c.code, c.data);
    EXPECT_EQ(r.status, c.status) << c.what;
  }
  EXPECT_EQ(designer.Send(kRequestUniqueResourceID, Address(refs.outside, kText, 0)).Word(), 1);
  EXPECT_EQ(designer.Send(kRequestRemoteOpened, Fields().L(1).L(0).L(0)).Word(), kRemoteReadyRefused);
  // The reply is a single zero byte, too short to hold the four-byte stamp that ends an ordinary
  // resource reply.
  EXPECT_EQ(designer.Send(kRequestGetResource, Address(refs.structure, kUsersAndGroupsType, 1)).data,
            std::vector<uint8_t>{0});
  EXPECT_EQ(ResourceText(designer.Send(kRequestGetResource, Address(refs.structure, kText, 128))), "first")
      << "nothing was changed";

  // The list of the server's files holds only those inside the folder.
  const Reply list = designer.Send(kRequestServerFiles);
  ASSERT_GE(list.data.size(), 2u);
  std::vector<std::string> names;
  // After a 2-byte count, each entry is 11 bytes and then the name, whose length is the last of
  // the 11. "Base.Q9B" has 8 characters, so the entry at 2 has its name at 13 and the next entry
  // starts at 21.
  for (size_t at = 2; at + 11 <= list.data.size(); at += 11 + list.data[at + 10])
    names.emplace_back(list.data.begin() + long(at + 11), list.data.begin() + long(at + 11 + list.data[at + 10]));
  EXPECT_EQ(names, (std::vector<std::string>{"Base.Q9B", "Base.Q9A"}));
  EXPECT_EQ(list.Word(), 2);
  EXPECT_EQ(server.Stop(), 0);
  for (const char* what : {"outside", "linked"}) std::filesystem::remove(Outside(server.folder.Path(), what));
}

}  // namespace
