// The plug-in files a server offers its clients (requests 143 and 19) and a client's cache of them,
// against a real server (a process of its own) whose program folder holds real plug-ins: the list
// of the archives of its cache folder and their index, the archives fetched by name and nothing
// else, and a client that fetches, unpacks and loads them, drops what another server gave it and
// refuses an archive that would put another item in its folder.
#include <gtest/gtest.h>

#include "app/shell/AppShellState.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/connection/ClientOpening.h"
#include "app/connection/ClientPlugins.h"
#include "app/connection/ServerRequestSender.h"
#include "app/shell/PublicationSettings.h"
#include "app/network/WireOrder.h"
#include "language/core/StoredResources.h"
#include "app/shell/Utf8Texts.h"
#include "app/shell/VClientServerCache.h"
#include "platform/porting/TbMemory.h"
#include "server/requests/tests/OpeningStructure.h"
#include "server/requests/tests/TestServer.h"
#include "server/shell/ClientPluginLists.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/tests/PluginFiles.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VFileFolderStream.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/ProgramKind.h"

namespace fs = std::filesystem;

namespace {

// The number 3000 is what the client's plug-in table must show once the file has been fetched,
// unpacked and loaded.
const Plugin kSample{Q9_TEST_PLUGIN, 3000, "Sample", {"AddOne(&L):L"}};

// Takes over the handle: the contents are copied out first and the handle is then disposed of, so
// a caller must not use it again.
std::string Bytes(TbHandle h) {
  std::string bytes(*h, size_t(TbGetHandleSize(h)));
  TbDisposeHandle(h);
  return bytes;
}

// A count of -1 means that no reply came, which keeps a failed request apart from a reply that
// lists nothing.
struct Listed {
  int16_t count = -1;
  int32_t size = 0;
  std::vector<std::string> names;
  std::vector<int32_t> lengths;
  bool lastWords = true;  // every entry ends with -1
  std::string server;     // the name the server is published under
};

// The reply starts with a 2-byte count, followed at offset 2 by the server's name as a length byte
// and its characters. Fixed-size entries come after the head, each with a name in the same form at
// 0, the archive's length at 76 and a closing word at 80.
Listed List(int32_t word) {
  Listed l;
  TbHandle reply = ClientSendServerRequest(kRequestClientPluginList, &word, 4, 0, 0);
  if (!reply) return l;
  const std::string bytes = Bytes(reply);
  l.size = int32_t(bytes.size());
  l.count = ReadWire<int16_t>(bytes.data(), false);
  if (l.size >= kPluginListHeadBytes) l.server.assign(bytes.data() + 3, size_t(uint8_t(bytes[2])));
  // The loop also stops at the last entry that fits in the reply, so a count larger than the data
  // gives fewer names than the count says instead of a read past the end.
  for (int16_t i = 0; i < l.count && kPluginListHeadBytes + (i + 1) * kPluginListEntryBytes <= l.size; ++i) {
    const char* e = bytes.data() + kPluginListHeadBytes + i * kPluginListEntryBytes;
    l.names.emplace_back(e + 1, size_t(uint8_t(e[0])));
    l.lengths.push_back(ReadWire<int32_t>(e + 76, false));
    l.lastWords = l.lastWords && ReadWire<int32_t>(e + 80, false) == -1;
  }
  return l;
}

// The request has a fixed size: the word at 0, the name's length at 4 and up to 31 characters from
// 5, with the remaining bytes zero. The word's low part is the folder kind, to which List's
// callers may add the flag of a Windows client.
std::string ArchiveRequest(int32_t word, const std::string& name) {
  std::string r(kPluginArchiveRequestBytes, '\0');
  std::memcpy(r.data(), &word, 4);
  r[4] = char(name.size());
  std::memcpy(r.data() + 5, name.data(), std::min<size_t>(name.size(), 31));
  return r;
}

// The server's program folder: a plug-in file with its resources and a bundle, and the cache folder.
void PutServerPlugins(const std::string& program) {
  // This makes three items to archive: Sample.Q9X, its resource file Sample.RSR, and the folder
  // Bundle.Q9X, whose one file lies two levels down so that unpacking has to restore the path. The
  // cache folder starts empty.
  PutPluginFile(program + "/Plugins", "Sample", kSample);
  fs::create_directories(program + "/Plugins/Bundle.Q9X/Contents/Windows");
  std::ofstream(program + "/Plugins/Bundle.Q9X/Contents/Windows/Inner") << "inner";
  fs::create_directories(program + "/Plugins/Cache");
}

// Runs as the preparation step of the server's own process, so the flag set here does not change
// the test's process, which switches to the client's side by itself.
void ServerOnly(const std::string& folder) {
  MakeStructure(folder);
  SetProgramIsServer(true);
}

// The archive of Sample.RSR made to hold another file: the refresh keeps an archive whose item did
// not change, so the list serves this one.
void ServerWithTamperedArchive(const std::string& folder) {
  ServerOnly(folder);
  // The index has to exist before the archive can be replaced, as it tells which archive file
  // belongs to Sample.RSR. The new archive takes the same file name, so the index row still points
  // to it.
  RefreshPluginCache(5);
  const std::string program = getenv("Q9_APPLICATION_FOLDER");
  VClientServerCache index(program + "/Plugins/Cache/");
  // A failure here ends the server's process with a code of its own for each step (9 and 10 here,
  // 11 for the publication name), which tells the steps apart.
  if (!index.Load()) _exit(9);
  for (const ClientServerCacheRow& row : index.rows) {
    if (row.sourceName != "Sample.RSR") continue;
    std::ofstream(folder + "/Evil.RSR") << "evil";
    VFileFolderStream writer;
    // The genuine archive is deleted first, so that the writer creates a new file that holds
    // Evil.RSR alone.
    fs::remove(program + "/Plugins/Cache/" + row.archiveName);
    if (writer.SetArchiveFile(Utf8Text(program + "/Plugins/Cache/" + row.archiveName)) != 0 ||
        writer.AddPath(Utf8Text(folder + "/Evil.RSR")) != 0 || writer.Write() != 0)
      _exit(10);
  }
}

// A server whose structure names its publication, published as its opening publishes it.
void ServerPublishedAsStockRoom(const std::string& folder) {
  ServerOnly(folder);
  // The first byte is the length of the name, 0x0A for the 10 characters of "Stock Room". The
  // resource is written before the options are published, since publishing is what has to pick it
  // up.
  unsigned char name[] = "\x0AStock Room";
  if (WriteResourcePString(kTypePublicationName, kPublicationSettingId, name) != 0) _exit(11);
  PublishDatabaseOptions();
}

void ServerPublishedByDefault(const std::string& folder) {
  ServerOnly(folder);
  PublishDatabaseOptions();
}

// The folders keep the two sides apart: one program folder for the server and one for the client,
// a place outside both for the target of a link, and a root under which the client keeps a folder
// for its server. They are members, so they outlive TearDown, which unloads the plug-ins before
// their files are deleted.
class ClientPluginCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PutServerPlugins(program.Path());
    CurrentAppShellState().builtInPluginsLeftOut = true;  // the folders' plug-ins alone
    // The environment is set before a test starts its server, whose process then finds its
    // plug-ins through this variable.
    setenv("Q9_APPLICATION_FOLDER", program.Path().c_str(), 1);
  }
  void TearDown() override {
    UnloadClientPlugins();
    CloseAllServerConnections();
    unsetenv("Q9_APPLICATION_FOLDER");
    SetProgramIsServer(false);
    // The pseudo-resources are set up again after the flag changes, here as in BecomeClient, so
    // that a test that became a client does not leave its form to the next one.
    PseudoResOnServer = true;
    InitPseudoResources();
  }

  // The client's side: its own program folder, the pseudo-resources in the client's form.
  void BecomeClient() {
    // To be called once the server has started: the server's process keeps the folder it was
    // started with, while this process goes on with the client's. Called earlier, it would give
    // the server the client's empty program folder.
    setenv("Q9_APPLICATION_FOLDER", clientProgram.Path().c_str(), 1);
    SetProgramIsServer(false);
    PseudoResOnServer = false;
    InitPseudoResources();
  }

  TempFolder program, outside, clientProgram, root;
};

TEST_F(ClientPluginCacheTest, TheServerListsItsArchivesAndGivesOnlyThoseByName) {
  TestServerSettings settings;
  settings.prepareIn = ServerOnly;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  SetProgramIsServer(false);
  ASSERT_EQ(ConnectProcess(server.Address().c_str()), 0) << "both requests are served before the session";

  const Listed windows = List(5 | kPluginListWindowsClient);
  ASSERT_EQ(windows.count, 4) << "three archives and the index";
  EXPECT_EQ(windows.size, kPluginListHeadBytes + 4 * kPluginListEntryBytes);
  EXPECT_TRUE(windows.lastWords);
  // Compared as a set, because the order in which the server lists its files is not part of what
  // is checked.
  EXPECT_EQ(std::set<std::string>(windows.names.begin(), windows.names.end()),
            (std::set<std::string>{"Archive1.Q9A", "Archive2.Q9A", "Archive3.Q9A", "Cache.xml"}));
  // Even an empty list is a full reply: its size is the head alone, with a count of 0. The word 5
  // without the Windows flag asks for the same folder as above, yet none of its four files is
  // listed.
  const struct {
    const char* what;
    int32_t word;
    int16_t count;
  } lists[] = {
      {"a client of the other platform sees only \".rsr\" files", 5, 0},
      {"a kind without a folder", 4 | kPluginListWindowsClient, 0},
      {"the same cache through kind 3 (the program's \"Plugins\" here)", 3 | kPluginListWindowsClient, 4},
  };
  for (const auto& l : lists) {
    const Listed got = List(l.word);
    EXPECT_EQ(got.count, l.count) << l.what;
    EXPECT_EQ(got.size, kPluginListHeadBytes + l.count * kPluginListEntryBytes) << l.what;
  }

  // The index is fetched by the same request as an archive and parsed straight from the reply. Its
  // rows must lead back to the three source items, with the bundle marked as a folder.
  TbHandle index = ClientSendServerRequest(kRequestPluginArchive, ArchiveRequest(5, "Cache.xml").data(),
                                           kPluginArchiveRequestBytes, 0, 0);
  ASSERT_NE(index, nullptr);
  VClientServerCache rows("");
  ASSERT_TRUE(rows.Parse(Bytes(index)));
  std::set<std::string> sources, kinds;
  for (const ClientServerCacheRow& row : rows.rows) {
    sources.insert(row.sourceName + ":" + row.kind);
    EXPECT_EQ(row.signature.size(), 32u) << row.sourceName;
  }
  EXPECT_EQ(sources, (std::set<std::string>{"Bundle.Q9X:Folder", "Sample.Q9X:File", "Sample.RSR:File"}));
  // This goes through the index as well as the archives. A client can rely on the length in the
  // list, as it must equal the number of bytes the fetch returns.
  for (size_t i = 0; i < windows.names.size(); ++i) {
    TbHandle archive = ClientSendServerRequest(kRequestPluginArchive, ArchiveRequest(5, windows.names[i]).data(),
                                               kPluginArchiveRequestBytes, 0, 0);
    ASSERT_NE(archive, nullptr) << windows.names[i];
    EXPECT_EQ(TbGetHandleSize(archive), windows.lengths[i]) << windows.names[i] << ": the length listed";
    TbDisposeHandle(archive);
  }

  // Put there once both kinds were refreshed (a refresh deletes what no row names).
  std::ofstream(outside / "secret") << "secret";
  fs::create_symlink(outside / "secret", program / "Plugins/Cache/Linked");
  EXPECT_EQ(List(5 | kPluginListWindowsClient).count, 5) << "the link is listed";
  // Two errors are expected: kBadRequestData where the request itself is unacceptable, and -43
  // where the name is well formed but no archive is given for it. The link shows that being listed
  // is not enough to be served. The short request holds just the 4-byte word; its length is passed
  // explicitly because the text contains zero bytes.
  const struct {
    const char* what;
    std::string request;
    int16_t error;
  } refused[] = {
      {"a name leading up", ArchiveRequest(5, "../Sample.RSR"), kBadRequestData},
      {"a name with a separator", ArchiveRequest(5, "Cache/Cache.xml"), kBadRequestData},
      {"a link out of the cache folder", ArchiveRequest(5, "Linked"), -43},
      {"an archive that is not there", ArchiveRequest(5, "Archive9.Q9A"), -43},
      {"a kind without a cache", ArchiveRequest(4, "Cache.xml"), kBadRequestData},
      {"a short request", std::string("\5\0\0\0", 4), kBadRequestData},
  };
  for (const auto& r : refused) {
    TbHandle reply = ClientSendServerRequest(kRequestPluginArchive, r.request.data(), int32_t(r.request.size()), 0, 0);
    EXPECT_EQ(reply, nullptr) << r.what;
    if (reply) TbDisposeHandle(reply);
    // Read before the next request is sent, so that the error belongs to this one.
    EXPECT_EQ(LastRequestError(), r.error) << r.what;
  }
  EXPECT_EQ(server.Stop(), 0);
}

TEST_F(ClientPluginCacheTest, TheCacheIsRefreshedOnlyForChangedItemsAndLosesWhatIsGone) {
  // No server process is needed here: this process plays the server and refreshes the cache folder
  // directly.
  SetProgramIsServer(true);
  const std::string cache = program / "Plugins/Cache/";
  std::ofstream(cache + "Stranger.Q9A") << "no row names it";
  RefreshPluginCache(5);
  VClientServerCache first(cache);
  ASSERT_TRUE(first.Load());
  ASSERT_EQ(first.rows.size(), 3u);
  EXPECT_FALSE(fs::exists(cache + "Stranger.Q9A"));
  // Adding bytes changes the item's contents and so must change its signature, while Sample.Q9X
  // stays untouched and serves as the comparison.
  std::ofstream(program / "Plugins/Sample.RSR", std::ios::app) << "changed";
  fs::remove_all(program / "Plugins/Bundle.Q9X");
  RefreshPluginCache(5);
  VClientServerCache second(cache);
  ASSERT_TRUE(second.Load());
  std::set<std::string> sources;
  for (const ClientServerCacheRow& row : second.rows) {
    sources.insert(row.sourceName);
    const auto old = std::find_if(first.rows.begin(), first.rows.end(),
                                  [&](const ClientServerCacheRow& r) { return r.sourceName == row.sourceName; });
    ASSERT_NE(old, first.rows.end());
    EXPECT_EQ(old->archiveName, row.archiveName) << row.sourceName << ": the same archive";
    // The two sides are compared as truth values: the signatures must be equal for Sample.Q9X and
    // different for Sample.RSR. The archive's name stays the same in both cases, so a changed item
    // is written again under its old name.
    EXPECT_EQ(old->signature == row.signature, row.sourceName != "Sample.RSR") << row.sourceName;
  }
  EXPECT_EQ(sources, (std::set<std::string>{"Sample.Q9X", "Sample.RSR"})) << "the bundle's row is gone";
  EXPECT_EQ(std::count_if(fs::directory_iterator(cache), fs::directory_iterator(), [](const auto&) { return true; }), 3)
      << "two archives and the index";
}

TEST_F(ClientPluginCacheTest, AClientFetchesUnpacksAndLoadsThemAndDropsWhatAnotherServerGave) {
  TestServerSettings settings;
  settings.prepareIn = ServerOnly;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  BecomeClient();
  // The folder is derived from the root and the server's address, so the leftovers have to be
  // planted under the same path that OpenClientDatabase will use.
  const std::string local = ClientServerFolder(root.Path(), server.Address());
  fs::create_directories(local + "/Plugins/Cache");
  std::ofstream(local + "/Plugins/Old.Q9X") << "from another server";
  VClientServerCache other(local + "/Plugins/Cache/");
  // The planted row names an archive that this server also has, Archive1.Q9A, but for another item
  // and under another server's name. The client must therefore not take the old row for one of
  // this server's.
  other.rows.push_back({"Archive1.Q9A", "Old.Q9X", kCacheKindFile, "x"});
  other.server = "10.0.0.5,19813";
  ASSERT_TRUE(other.Save());

  ClientDatabase database;
  ASSERT_EQ(OpenClientDatabase({server.Address(), false, "", ""}, root.Path(), &database), 0)
      << (database.failedStep ? database.failedStep : "");
  EXPECT_FALSE(fs::exists(local + "/Plugins/Old.Q9X")) << "what another server gave is removed";
  // The server offers the same cache through kinds 5 and 3, so the items are unpacked twice: under
  // the client's own Plugins folder and under Q9/Plugins. The plug-in is still loaded once, from
  // kind 5.
  for (const char* item : {"Sample.Q9X", "Sample.RSR", "Bundle.Q9X/Contents/Windows/Inner"}) {
    EXPECT_TRUE(fs::exists(local + "/Plugins/" + item)) << item;
    EXPECT_TRUE(fs::exists(local + "/Q9/Plugins/" + item)) << item << ": kind 3 from the server's own";
  }
  ASSERT_EQ(PluginTableCount(), 1) << "the copy of kind 3 is skipped";
  EXPECT_EQ(PluginTableAt(1)->number, 3000);
  EXPECT_EQ(PluginTableAt(1)->folderKind, 5);
  VClientServerCache mine(local + "/Plugins/Cache/");
  ASSERT_TRUE(mine.Load());
  EXPECT_EQ(mine.server, server.Address());
  EXPECT_EQ(mine.rows.size(), 3u);
  // Noted between the two openings; fetching the item again would rewrite the file and change this
  // time. The second opening starts from the index saved by the first, which now names this
  // server.
  const auto fetched = fs::last_write_time(local + "/Plugins/Sample.Q9X");
  CloseClientDatabase(database);

  ASSERT_EQ(OpenClientDatabase({server.Address(), false, "", ""}, root.Path(), &database), 0);
  EXPECT_EQ(fs::last_write_time(local + "/Plugins/Sample.Q9X"), fetched) << "an unchanged item is not fetched again";
  EXPECT_EQ(PluginTableCount(), 1);
  CloseClientDatabase(database);
  EXPECT_EQ(server.Stop(), 0);
}

TEST_F(ClientPluginCacheTest, AnArchiveThatHoldsAnotherItemIsRefused) {
  TestServerSettings settings;
  settings.prepareIn = ServerWithTamperedArchive;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  BecomeClient();
  const std::string local = ClientServerFolder(root.Path(), server.Address());
  ClientDatabase database;
  // The opening succeeds although one archive is refused, so a bad archive costs the client that
  // item and not the connection.
  ASSERT_EQ(OpenClientDatabase({server.Address(), false, "", ""}, root.Path(), &database), 0);
  EXPECT_FALSE(fs::exists(local + "/Plugins/Evil.RSR"));
  EXPECT_FALSE(fs::exists(local + "/Plugins/Sample.RSR"));
  // The other archives are still unpacked. Of the three items Sample.Q9X and the bundle remain,
  // which gives the two rows below, but Sample.Q9X lacks its resources and so the plug-in table
  // stays empty.
  EXPECT_TRUE(fs::exists(local + "/Plugins/Sample.Q9X"));
  EXPECT_EQ(PluginTableCount(), 0) << "a plug-in without its resource file is not loaded";
  VClientServerCache mine(local + "/Plugins/Cache/");
  ASSERT_TRUE(mine.Load());
  EXPECT_EQ(mine.rows.size(), 2u) << "the refused archive has no row";
  CloseClientDatabase(database);
  EXPECT_EQ(server.Stop(), 0);
}

// What a client is told of the server it reached: the name the server is published under, its
// publication settings' name or, without one, "Q9 Server".
TEST_F(ClientPluginCacheTest, AClientSeesTheNameTheServerIsPublishedUnder) {
  const struct {
    void (*prepare)(const std::string&);
    const char* name;
  } kCases[] = {{ServerPublishedAsStockRoom, "Stock Room"}, {ServerPublishedByDefault, "Q9 Server"}};
  // A server of its own for each name, because the name is set up while the server prepares. It is
  // read from the head of the plug-in list, which is answered on a bare connection without a
  // session.
  for (const auto& c : kCases) {
    TestServerSettings settings;
    settings.prepareIn = c.prepare;
    TestServer server(settings);
    ASSERT_TRUE(server.started) << c.name;
    SetProgramIsServer(false);
    ASSERT_EQ(ConnectProcess(server.Address().c_str()), 0) << c.name;
    EXPECT_EQ(List(5 | kPluginListWindowsClient).server, c.name);
    // Closed before this server goes out of scope, so that the next round connects to the new
    // server and does not keep a connection to the old one.
    CloseAllServerConnections();
  }
}

}  // namespace
