// The requests that administer the database from a client, against a real server whose structure
// lies in the database folder beside its data file: indexes built and deleted, a table made from
// the structure window's rectangle, the plug-ins' server files, the journal, the data file's path,
// the database parameters and the compiled state. Each table of cases holds what a client sends and
// what the server answers; a user without design access and names that leave the folder are refused.
#include <filesystem>
#include <fstream>

#include "server/requests/tests/FolderStructure.h"
#include "server/requests/tests/TestServer.h"

namespace {

constexpr int16_t kNotFound = -43;

int16_t CheckUser(const std::string& name, const std::string&, int16_t* user) {
  *user = name == "Designer" ? 1 : 5;
  return 0;
}

bool gWithCompiledCode = false;

// In the server's process: the structure in the database folder, with compiled variables and no
// method's text when the test asks for compiled code alone; a file outside the folder, links to it
// and to the folder above, and a folder for the plug-ins' files.
void MakeStructure(const std::string& folder) {
  MakeFolderStructure(folder, gWithCompiledCode);
  std::ofstream(folder + ".outside") << "secret";
  std::filesystem::create_symlink(folder + ".outside", folder + "/Outside.txt");
  std::filesystem::create_symlink(std::filesystem::path(folder).parent_path(), folder + "/Above");
  std::filesystem::create_directory(folder + "/Plugins");
}

// Removes the file MakeStructure puts beside the database folder, where the server's own folder
// does not reach.
struct OutsideFileRemoval {
  const TestServer& server;
  ~OutsideFileRemoval() { std::filesystem::remove(server.folder.Path() + ".outside"); }
};

// A server file's head: the name in 34 bytes, type and creator; then, for reading and writing, the
// name again as a text value (count, character set, UTF-16 units and a terminator).
Fields FileHead(const std::string& name, bool withText = true, const std::string& text = "") {
  Fields f;
  f.Name(name.substr(0, 33), 34).L(int32_t(TbFourCC("TEXT"))).L(int32_t(TbFourCC("PLUG")));
  if (!withText) return f;
  const std::string whole = text.empty() ? name : text;
  f.L(int32_t(whole.size())).L(2);
  for (char c : whole) f.W(int16_t(uint8_t(c)));
  return f.W(0);
}

Fields PascalName(const std::string& name) {
  Fields f;
  const uint8_t n = uint8_t(name.size());
  return f.Put(&n, 1).Bytes(name);
}

Fields Parameter(bool set, int16_t table, int32_t selector, int32_t value) {
  Fields f;
  const uint8_t head[2] = {uint8_t(set ? 1 : 0), 0};
  return f.Put(head, 2).W(table).L(selector).L(value);
}

class AdministrationRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.session = &users;
    settings.fieldTypes = {kFieldLong, kFieldText};
    settings.prepareIn = MakeStructure;
    server = std::make_unique<TestServer>(settings);
    ASSERT_TRUE(server->started);
    ASSERT_EQ(designer.Open(*server), 0);
    ASSERT_EQ(designer.Session("Designer"), 0);
    ASSERT_EQ(guest.Open(*server), 0);
    ASSERT_EQ(guest.Session("Guest"), 0);
  }
  void TearDown() override { std::filesystem::remove(Folder() + ".outside"); }
  std::string Folder() const { return server->folder.Path(); }

  static inline ServerSessionServices users{
      .checkSessionUser = CheckUser,
      .connectionOpened = [](int32_t, int32_t, int32_t) { return int32_t(0); },
      .connectionClosed = [](int32_t, int32_t, int32_t) {},
  };
  TestServerSettings settings;
  std::unique_ptr<TestServer> server;
  TestClient designer;
  TestClient guest;
};

struct Case {
  const char* what;
  TestClient* client;
  int16_t code;
  Fields request;
  int16_t status;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(c.client->Send(c.code, c.request).status, c.status) << c.what;
}

TEST_F(AdministrationRequests, AFieldIndexIsBuiltAndDeletedByADesignerAlone) {
  for (int32_t value : {5, 3, 9}) ASSERT_GE(designer.Create(1, ""), 0) << value;
  EXPECT_EQ(designer.Send(kRequestDeleteIndex, Fields().W(1)).status, kBadRequestData) << "no index yet";
  const Reply built = designer.Send(kRequestBuildFieldIndex, Fields().W(1).W(1).W(0).W(51));
  EXPECT_EQ(built.status, 0);
  EXPECT_EQ(built.Word(), 1) << "the first index of the data file";
  RunCases({
      {"a guest builds", &guest, kRequestBuildFieldIndex, Fields().W(1).W(1).W(0).W(0), kNoDesignAccess},
      {"no data", &designer, kRequestBuildFieldIndex, Fields(), kBadRequestData},
      {"six bytes", &designer, kRequestBuildFieldIndex, Fields().W(1).W(1).W(0), kBadRequestData},
      {"a table outside", &designer, kRequestBuildFieldIndex, Fields().W(9).W(1).W(0).W(0), kBadTable},
      {"field 0", &designer, kRequestBuildFieldIndex, Fields().W(1).W(0).W(0).W(0), kBadRequestData},
      {"field -5 (neither n nor -n - 10)", &designer, kRequestBuildFieldIndex, Fields().W(1).W(-5).W(0).W(0),
       kBadRequestData},
      {"field 3 of two", &designer, kRequestBuildFieldIndex, Fields().W(1).W(3).W(0).W(0), kBadRequestData},
      {"a text field", &designer, kRequestBuildFieldIndex, Fields().W(1).W(2).W(0).W(0), kBadRequestData},
      {"a third word", &designer, kRequestBuildFieldIndex, Fields().W(1).W(1).W(7).W(0), kBadRequestData},
      {"a fill value of 101", &designer, kRequestBuildFieldIndex, Fields().W(1).W(1).W(0).W(102), kBadRequestData},
      {"built again", &designer, kRequestBuildFieldIndex, Fields().W(1).W(-11).W(0).W(0), 0},
      {"another table's, without waiting", &designer, kRequestBuildFieldIndex, Fields().W(2).W(-11).W(0).W(0), 0},
      {"a guest deletes", &guest, kRequestDeleteIndex, Fields().W(1), kNoDesignAccess},
      {"index 0", &designer, kRequestDeleteIndex, Fields().W(0), kBadRequestData},
      {"index -3", &designer, kRequestDeleteIndex, Fields().W(-3), kBadRequestData},
      {"the first, deleted", &designer, kRequestDeleteIndex, Fields().W(1), 0},
      {"the first, gone", &designer, kRequestDeleteIndex, Fields().W(1), kBadRequestData},
      {"the second without waiting", &designer, kRequestDeleteIndex, Fields().W(-12), 0},
      {"none is left", &designer, kRequestDeleteIndex, Fields().W(2), kBadRequestData},
  });
  EXPECT_EQ(designer.Send(kRequestRecordCount, Fields().W(1)).Long(), 3) << "the records stay";
}

Fields Path(uint8_t operation, int16_t field, int16_t table, int16_t levels, std::vector<int16_t> deeper = {}) {
  Fields f;
  const uint8_t head[2] = {operation, 0};
  f.Put(head, 2).W(field).W(table).W(levels);
  for (int16_t w : deeper) f.W(w);
  std::vector<uint8_t> rest(size_t(kFieldPathBytes) - f.bytes.size(), 0);
  return f.Put(rest.data(), rest.size());
}

TEST_F(AdministrationRequests, TheFieldOfAnIndexChangeIsCheckedWholeAlongItsPath) {
  Fields shorter;
  shorter.Put(Path(3, 1, 1, 0).bytes.data(), 38);
  RunCases({
      {"a table's field", &designer, kRequestIndexChangeNotice, Path(3, 1, 1, 0), 0},
      {"a guest", &guest, kRequestIndexChangeNotice, Path(3, 1, 1, 0), kNoDesignAccess},
      {"38 bytes", &designer, kRequestIndexChangeNotice, shorter, kBadRequestData},
      {"operation 2", &designer, kRequestIndexChangeNotice, Path(2, 1, 1, 0), kBadRequestData},
      {"a table outside", &designer, kRequestIndexChangeNotice, Path(3, 1, 7, 0), kBadTable},
      {"field 3 of two", &designer, kRequestIndexChangeNotice, Path(3, 3, 1, 0), kBadRequestData},
      {"a level below a field that is no subtable", &designer, kRequestIndexChangeNotice, Path(3, 1, 1, 1, {1}),
       kBadRequestData},
      {"more levels than the path holds", &designer, kRequestIndexChangeNotice, Path(3, 1, 1, 17), kBadRequestData},
      {"negative levels", &designer, kRequestIndexChangeNotice, Path(3, 1, 1, -1), kBadRequestData},
  });
}

TEST_F(AdministrationRequests, ATableMadeFromARectangleTakesTheNextNumber) {
  RunCases({
      {"a guest", &guest, kRequestCreateTableAt, Fields().W(20).W(30).W(60).W(90), kNoDesignAccess},
      {"six bytes", &designer, kRequestCreateTableAt, Fields().W(20).W(30).W(60), kBadRequestData},
      {"an empty rectangle", &designer, kRequestCreateTableAt, Fields().W(20).W(30).W(20).W(90), kBadRequestData},
      {"a negative top", &designer, kRequestCreateTableAt, Fields().W(-1).W(30).W(60).W(90), kBadRequestData},
  });
  const Reply made = designer.Send(kRequestCreateTableAt, Fields().W(20).W(30).W(60).W(90));
  ASSERT_EQ(made.status, 0);
  EXPECT_EQ(made.Word(), TestServer::kTables + 1);
  const Reply count = designer.Send(kRequestRecordCount, Fields().W(TestServer::kTables + 1));
  EXPECT_EQ(count.status, 0) << "the data file has the table";
  EXPECT_EQ(count.Long(), 0);
  EXPECT_EQ(designer.Send(kRequestCreateTableAt, Fields().W(20).W(130).W(60).W(190)).Word(), TestServer::kTables + 2);
}

TEST_F(AdministrationRequests, ServerFilesStayInTheDatabaseFolder) {
  const Fields write = FileHead("Plugins/notes.txt").Bytes("first notes");
  ASSERT_EQ(designer.Send(kRequestWriteServerFile, write).status, 0);
  std::ifstream written(Folder() + "/Plugins/notes.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "first notes");
  const Reply read = guest.Send(kRequestReadServerFile, FileHead("Plugins/notes.txt"));
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(std::string(read.data.begin(), read.data.end()), "first notes") << "any user reads";
  ASSERT_EQ(designer.Send(kRequestWriteServerFile, FileHead("Plugins/notes.txt").Bytes("short")).status, 0);
  const Reply again = designer.Send(kRequestReadServerFile, FileHead("Plugins/notes.txt"));
  EXPECT_EQ(std::string(again.data.begin(), again.data.end()), "short") << "a write replaces the contents";

  const std::string longName = "Plugins/" + std::string(60, 'n') + ".dat";
  ASSERT_EQ(designer.Send(kRequestWriteServerFile, FileHead(longName).Bytes("long")).status, 0);
  EXPECT_TRUE(std::filesystem::exists(Folder() + "/" + longName)) << "the text value names the file whole";

  RunCases({
      {"a file that exists", &designer, kRequestEnsureServerFile, FileHead("Plugins/notes.txt", false), 1},
      {"a file made", &designer, kRequestEnsureServerFile, FileHead("Made.dat", false), 0},
      {"the file made is there", &designer, kRequestEnsureServerFile, FileHead("Made.dat", false), 1},
      {"a guest writes", &guest, kRequestWriteServerFile, FileHead("Guest.txt").Bytes("x"), kNoDesignAccess},
      {"a guest makes one", &guest, kRequestEnsureServerFile, FileHead("Guest.txt", false), kNoDesignAccess},
      {"a missing file", &designer, kRequestReadServerFile, FileHead("Missing.txt"), kNotFound},
      {"a missing folder", &designer, kRequestWriteServerFile, FileHead("Nowhere/a.txt").Bytes("x"), kNotFound},
      {"the folder above", &designer, kRequestReadServerFile, FileHead("../Data.Q9D"), kBadRequestData},
      {"a dot part", &designer, kRequestWriteServerFile, FileHead("Plugins/./x").Bytes("x"), kBadRequestData},
      {"an absolute path", &designer, kRequestReadServerFile, FileHead("/etc/hostname"), kBadRequestData},
      {"an empty part", &designer, kRequestReadServerFile, FileHead("Plugins//notes.txt"), kBadRequestData},
      {"an empty name", &designer, kRequestEnsureServerFile, FileHead("", false), kBadRequestData},
      {"a link that leads outside", &designer, kRequestReadServerFile, FileHead("Outside.txt"), kRequestRefused},
      {"a write through it", &designer, kRequestWriteServerFile, FileHead("Outside.txt").Bytes("x"), kRequestRefused},
      {"a folder link that leads above", &designer, kRequestWriteServerFile, FileHead("Above/x.txt").Bytes("x"),
       kRequestRefused},
      {"the structure", &designer, kRequestReadServerFile, FileHead("Base.Q9B"), kRequestRefused},
      {"the data file", &designer, kRequestWriteServerFile, FileHead("Data.Q9D").Bytes("x"), kRequestRefused},
      {"a folder", &designer, kRequestReadServerFile, FileHead("Plugins"), kRequestRefused},
      {"a head cut short", &designer, kRequestReadServerFile, Fields().Name("Made.dat", 34), kBadRequestData},
      {"a head name of 34 characters", &designer, kRequestEnsureServerFile,
       Fields().Bytes("\x22").Bytes(std::string(33, 'a')).L(0).L(0), kBadRequestData},
      {"no text value", &designer, kRequestReadServerFile, FileHead("Made.dat", false), kBadRequestData},
      {"a text value of 300 characters", &designer, kRequestReadServerFile,
       FileHead(std::string(300, 'a')), kBadRequestData},
      {"a text value that counts more than it holds", &designer, kRequestReadServerFile,
       FileHead("Made.dat", false).L(5000).L(2).W('M'), kBadRequestData},
      {"a text value that differs from the head", &designer, kRequestReadServerFile,
       FileHead("Made.dat", true, "Other.dat"), kBadRequestData},
  });
  std::ifstream outside(Folder() + ".outside");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "secret") << "nothing outside changed";
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Folder()).parent_path() / "x.txt"));
}

TEST_F(AdministrationRequests, TheJournalIsOpenedNamedAndStoppedByADesigner) {
  EXPECT_FALSE(designer.Send(kRequestJournalName).present) << "no journal at first";
  RunCases({
      {"a guest", &guest, kRequestChangeJournal, PascalName("Journal.Q9L"), kNoDesignAccess},
      {"a name longer than the data", &designer, kRequestChangeJournal, Fields().Bytes("\x09Short"), kBadRequestData},
      {"no data", &designer, kRequestChangeJournal, Fields(), kBadRequestData},
      {"the folder above", &designer, kRequestChangeJournal, PascalName("../Journal.Q9L"), kBadRequestData},
      {"the structure", &designer, kRequestChangeJournal, PascalName("Base.Q9B"), kRequestRefused},
      {"the data file", &designer, kRequestChangeJournal, PascalName("Data.Q9D"), kRequestRefused},
      {"a link that leads outside", &designer, kRequestChangeJournal, PascalName("Outside.txt"), kRequestRefused},
      {"a journal made", &designer, kRequestChangeJournal, PascalName("Journal.Q9L"), 0},
  });
  const Reply name = guest.Send(kRequestJournalName);
  const std::string path(name.data.begin(), name.data.end());
  EXPECT_EQ(path, std::filesystem::canonical(Folder()).string() + "/Journal.Q9L");
  ASSERT_GE(designer.Create(1, ""), 0);
  EXPECT_GT(std::filesystem::file_size(Folder() + "/Journal.Q9L"), 36u) << "the new record is in the journal";
  EXPECT_EQ(designer.Send(kRequestChangeJournal, PascalName("")).status, 0);
  EXPECT_FALSE(designer.Send(kRequestJournalName).present) << "journaling stopped";
}

TEST_F(AdministrationRequests, TheDataFilePathIsTheFirstSegment) {
  const Reply r = guest.Send(kRequestDataFilePath);
  ASSERT_EQ(r.status, 0);
  ASSERT_FALSE(r.data.empty());
  EXPECT_EQ(std::string(r.data.begin() + 1, r.data.end()), Folder() + "/Data.Q9D");
  EXPECT_EQ(size_t(r.data[0]), r.data.size() - 1);
}

TEST_F(AdministrationRequests, DatabaseParametersAreReadByAllAndSetByADesigner) {
  struct ParameterCase {
    const char* what;
    TestClient* client;
    Fields request;
    int16_t status;
    int32_t value;
  };
  const ParameterCase cases[] = {
      {"the web processes' default", &guest, Parameter(false, 1, 7, 0), 0, 10},
      {"a guest sets", &guest, Parameter(true, 1, 7, 20), kNoDesignAccess, 0},
      {"set, the old value answered", &designer, Parameter(true, 1, 7, 40000), 0, 10},
      {"kept within 0 to 32,767", &guest, Parameter(false, 1, 7, 0), 0, 32767},
      {"the largest request, at least 100,000", &designer, Parameter(true, 1, 21, 5), 0, 100000},
      {"the new value stays", &guest, Parameter(false, 0, 21, 0), 0, 100000},
      {"the clients' web log, set: 0 answered", &designer, Parameter(true, 1, 30, 7), 0, 0},
      {"anything but 1 is off", &guest, Parameter(false, 1, 30, 0), 0, 0},
      {"selector 0", &designer, Parameter(false, 1, 0, 0), kBadRequestData, 0},
      {"selector 35", &designer, Parameter(false, 1, 35, 0), kBadRequestData, 0},
      {"a selector without its subsystem", &designer, Parameter(false, 1, 34, 0), kBadRequestData, 0},
      {"eleven bytes", &designer, Fields().Put(Parameter(false, 1, 7, 0).bytes.data(), 11), kBadRequestData, 0},
  };
  for (const ParameterCase& c : cases) {
    const Reply r = c.client->Send(kRequestDatabaseParameter, c.request);
    EXPECT_EQ(r.status, c.status) << c.what;
    if (c.status == 0) EXPECT_EQ(r.Long(), c.value) << c.what;
  }
  Fields badFlag = Parameter(false, 1, 7, 0);
  badFlag.bytes[0] = 2;
  EXPECT_EQ(designer.Send(kRequestDatabaseParameter, badFlag).status, kBadRequestData) << "a set flag of 2";
}

TEST_F(AdministrationRequests, AStructureWithoutCompiledCodeStartsInterpreted) {
  EXPECT_EQ(designer.Send(kRequestCompiledState).Long(), 0);
  EXPECT_EQ(designer.Send(kRequestStartCompiled).Long(), 0);
}

TEST(AdministrationCompiledState, CompiledVariablesWithoutMethodTextsStartCompiled) {
  gWithCompiledCode = true;
  TestServer server({.prepareIn = MakeStructure});
  const OutsideFileRemoval removal{server};
  gWithCompiledCode = false;
  ASSERT_TRUE(server.started);
  TestClient client;
  ASSERT_EQ(client.Open(server), 0);
  ASSERT_EQ(client.Session("Designer"), 0);
  const Reply state = client.Send(kRequestCompiledState);
  EXPECT_EQ(state.status, 0);
  EXPECT_EQ(state.Long(), 1);
  EXPECT_EQ(client.Send(kRequestStartCompiled).Long(), 1);
}

}  // namespace
