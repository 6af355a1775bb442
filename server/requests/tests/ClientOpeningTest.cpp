// A client's opening against a real server: the server named by a connection file or by its
// address, the first process connected with the file's preset login, the structure mirrored and
// read, the login and the steps after it.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientOpening.h"
#include "app/connection/ConnectionFile.h"
#include "server/requests/tests/OpeningStructure.h"
#include "server/requests/tests/TestServer.h"
#include "language/core/MethodLookup.h"
#include "language/core/NamedVariables.h"
#include "language/core/StructureTables.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/CPseudoCustResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/values/LangValue.h"

namespace {

// Builds the bytes of a connection file: the address as a Pascal string at 0, the user as another
// at 82. The address may have at most 81 bytes to stay clear of the user's length byte, and the
// user at most 63 to end before byte 146.
std::vector<uint8_t> FileOf(const std::string& address, const std::string& user) {
  std::vector<uint8_t> b(kConnectionFileBytes, 0);
  b[0] = uint8_t(address.size());
  std::memcpy(b.data() + 1, address.data(), address.size());
  b[82] = uint8_t(user.size());
  std::memcpy(b.data() + 83, user.data(), user.size());
  b[146] = 1;
  return b;
}

// One server serves all the cases. Each case that connects closes its connections at the end, so
// the next one starts without any.
TEST(ClientOpening, TheServerNamedAtStartIsConnectedWithThePresetLogin) {
  TestServer server;
  ASSERT_TRUE(server.started);
  TempFolder folder;
  // Answers the path, so that the table of cases can write its files while it is being
  // initialised.
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = folder / name;
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before its path is used.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return path;
  };
  struct Case {
    const char* what;
    std::string argument;
    int16_t chosen;     // ChooseServer's answer
    int16_t connected;  // ConnectFirstProcess's, when chosen
    bool encrypted;
    std::string user;
  };
  // A "^" before the address asks for an encrypted connection. The file of 20 bytes is turned down
  // by ChooseServer itself, whereas the unknown host name passes there and fails only when
  // connecting.
  const Case cases[] = {
      {"a connection file", write("plain", FileOf(server.Address(), "Designer")), 0, 0, false, "Designer"},
      {"an encrypted one", write("sealed", FileOf("^" + server.Address(), "Ann")), 0, 0, true, "Ann"},
      {"the address itself, no preset login", server.Address(), 0, kSessionRefused, false, ""},
      {"a file of another size", write("short", std::vector<uint8_t>(20, 0)), -39, 0, false, ""},
      {"an address that leads nowhere", "no.such.host.invalid,1", 0, kAddressNotResolved, false, ""},
  };
  for (const Case& c : cases) {
    ServerChoice choice;
    ASSERT_EQ(ChooseServer(c.argument, &choice), c.chosen) << c.what;
    // A refused argument leaves no choice to check and nothing to connect.
    if (c.chosen != 0) continue;
    EXPECT_EQ(choice.encrypted, c.encrypted) << c.what;
    EXPECT_EQ(choice.user, c.user) << c.what;
    EXPECT_EQ(ConnectFirstProcess(choice), c.connected) << c.what;
    if (c.connected == kSessionRefused)
      EXPECT_NE(CurrentServerConnection(), nullptr) << c.what << ": connected, the login still to come";
    if (c.connected == 0) {
      ASSERT_NE(CurrentServerConnection(), nullptr) << c.what;
      // The session key is nonzero exactly when the connection is encrypted.
      EXPECT_EQ(CurrentServerConnection()->sessionKey != 0, c.encrypted) << c.what;
      EXPECT_EQ(ClientRecordsInTable(1), 0) << c.what << ": the session is open";
    }
    CloseAllServerConnections();
  }
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace

namespace {

TbFileSpec SpecAt(const std::string& path) {
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  return spec;
}

// Read by the session callbacks in the server's process. That process is forked, so the value has
// to be set before the TestServer is made; a later change here would not reach it.
bool gDesignerHasPassword = false;
// Without a Designer password everyone becomes user 1, whatever name and password are given. With
// one, only Ann with her exact password gets in, as user 5; a refusal leaves user untouched.
int16_t AnnWithHerPassword(const std::string& name, const std::string& password, int16_t* user) {
  if (!gDesignerHasPassword) {
    *user = 1;
    return 0;
  }
  if (name != "Ann" || password != "secret pass") return kSessionRefused;
  *user = 5;
  return 0;
}
int32_t NoOpening(int32_t, int32_t, int32_t) { return 0; }
void NoClosing(int32_t, int32_t, int32_t) {}
bool DesignerPassword() { return gDesignerHasPassword; }
// The settings take this by address. At namespace scope it outlives every server that uses it.
ServerSessionServices gUsers{
    .checkSessionUser = AnnWithHerPassword,
    .connectionOpened = NoOpening,
    .connectionClosed = NoClosing,
    .designerHasPassword = DesignerPassword,
};

// The whole opening: the structure mirrored before the login, its tables known, then the login as
// the server's answer to request 72 asks. The password never reaches the request log.
TEST(ClientOpening, TheStructureIsMirroredAndItsTablesKnownThenTheSessionLogsIn) {
  struct Case {
    const char* what;
    bool designerHasPassword;
    std::string user, password;
    int16_t opened;
  };
  // The first case gives no name and gets in, the last gives none and is refused: whether a login
  // is needed depends on the Designer's password alone.
  const Case cases[] = {
      {"no Designer password: the Designer", false, "", "", 0},
      {"a Designer password and the preset login", true, "Ann", "secret pass", 0},
      {"a Designer password and a wrong one", true, "Ann", "wrong pass", kSessionRefused},
      {"a Designer password, no preset login", true, "", "", kSessionRefused},
  };
  for (const Case& c : cases) {
    gDesignerHasPassword = c.designerHasPassword;
    TestServerSettings settings;
    settings.prepareIn = MakeStructure;
    settings.session = &gUsers;
    settings.logMode = 2;
    TestServer server(settings);
    ASSERT_TRUE(server.started) << c.what;
    InitPseudoResources();
    TempFolder root;
    // In order: address, encryption, user, password.
    const ServerChoice choice{server.Address(), false, c.user, c.password};
    ClientDatabase database;
    EXPECT_EQ(OpenClientDatabase(choice, root.Path(), &database), c.opened) << c.what;
    if (c.opened == 0) {
      EXPECT_NE(database.structure, 0) << c.what;
      EXPECT_EQ(database.tables, TestServer::kTables) << c.what;
      EXPECT_EQ(DescriptorFieldCount(GetTableDescriptor(2)), 1) << c.what;
      // database.structure is a reference number. The file behind it has to be the same one the
      // global structure file points to.
      EXPECT_EQ(gStructurePseudoResFile, gPseudoResManager->FileOfRef(database.structure)) << c.what;
      EXPECT_EQ(ClientRecordsInTable(1), 0) << c.what << ": the session is open";
      // The mirror lies in a folder for this server's address below the root. It is looked for
      // after the close, because it has to stay on disk.
      const std::string cache = ClientServerFolder(root.Path(), server.Address()) + "/Structure.LOCQ";
      CloseClientDatabase(database);
      EXPECT_TRUE(std::filesystem::exists(cache)) << c.what << ": " << cache;
    } else {
      // The mirror is made before the login, so a refused login has to undo it: no structure
      // reference and no connection remain.
      EXPECT_EQ(database.structure, 0) << c.what;
      EXPECT_EQ(CurrentServerConnection(), nullptr) << c.what << ": the connection is closed again";
    }
    EXPECT_EQ(server.Stop(), 0) << c.what;
    // The log is read after the server has stopped. Both passwords of the cases end in "pass", so
    // one search finds either.
    for (const auto& entry : std::filesystem::directory_iterator(server.LogPath())) {
      std::ifstream in(entry.path());
      const std::string log((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(log.find("pass"), std::string::npos) << c.what << ": the request log holds no password";
    }
  }
}

}  // namespace

namespace {

// What the server's structure holds beside its tables, for the case at hand (set before the
// server's process is forked).
struct StructureExtras {
  // The cases below fill these members by position, so their order matters: {0, false, false,
  // false, true} sets alternate. A new member belongs at the end, where the existing cases leave
  // it at its default.
  int16_t methods = 0;  // entries of the project method list
  bool compiledVariables = false;
  bool nativeCode = false;  // this machine's ('MX64' 0)
  bool missingTableDefinition = false;
  bool alternate = false;  // an alternate file with one resource ('ALTx' 1)
  bool otherMachineCode = false;  // 'MX86' 0, which is kept and never run
};
// MakeStructureWithExtras reads this in the server's process, so each test sets it before making
// its server.
StructureExtras gExtras;
// Shared by both sides: the server's structure gets one resource of each type, and the client
// looks for the same ones.
const TbTypeCode kMenuTypes[] = {TbFourCC("BAQ9"), TbFourCC("MENQ"), TbFourCC("LIBA")};

// Runs in the server's process as its prepareIn step. MakeStructure comes first, since the extras
// are added to, or taken from, what it makes; the files are updated last, when all changes are in.
void MakeStructureWithExtras(const std::string& folder) {
  MakeStructure(folder);
  if (gExtras.methods > 0) {
    // Each method takes an entry of 44 bytes: a Pascal string at 0 and a 16-bit number at 32, in
    // the machine's byte order. For m = 1 the entry starts at byte 44 and holds "MethodB" and the
    // number 2. With no methods the list resource is not written at all.
    std::vector<uint8_t> list(size_t(44 * gExtras.methods), 0);
    for (int16_t m = 0; m < gExtras.methods; ++m) {
      uint8_t* entry = list.data() + 44 * m;
      entry[0] = 7;
      std::memcpy(entry + 1, "Method", 6);
      entry[7] = uint8_t('A' + m);
      const int16_t number = int16_t(m + 1);
      std::memcpy(entry + 32, &number, 2);
    }
    WriteNewPseudoResource(list.data(), int32_t(list.size()), TbFourCC("TPQ9"), 0, 0);
  }
  const uint8_t code[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  if (gExtras.compiledVariables) WriteNewPseudoResource(code, 8, TbFourCC("VART"), 0, 0);
  if (gExtras.nativeCode) WriteNewPseudoResource(code, 8, TbFourCC("MX64"), 0, 0);
  if (gExtras.otherMachineCode) WriteNewPseudoResource(code, 8, TbFourCC("MX86"), 0, 0);
  // Takes out one definition that MakeStructure wrote, so the opening meets a structure that is
  // otherwise whole.
  if (gExtras.missingTableDefinition) RemovePseudoResourceByID(kTableDefinitionType, 102, true);
  // The length 5 leaves out the literal's terminating zero.
  for (TbTypeCode type : kMenuTypes) WriteNewPseudoResource("menus", 5, type, 1, 0);
  if (gExtras.alternate) {
    CPseudoCustResFile* alternate = gPseudoResManager->GetAlternateFile(gStructurePseudoResFile, TbFourCC("Q9>6"));
    // GetAlternateFile may answer null, in which case nothing is written and the client's check
    // for the alternate file fails.
    if (alternate) alternate->WriteNewResource("beside", 6, TbFourCC("ALTx"), 1, 0);
  }
  UpdateAllPseudoResFiles();
}

// Has the hook's signature and no effect; it lets a case make CompiledCodeHook non-null.
void SomeCompiledCode(void*) {}

// Answers -1 for a variable that is missing or not a long, so an expected 0 cannot be mistaken for
// an absent one. The buffer takes names of up to 31 characters.
int32_t InterprocessLong(const char* name) {
  unsigned char pascal[32];
  pascal[0] = uint8_t(std::strlen(name));
  std::memcpy(pascal + 1, name, pascal[0]);
  LangValue value;
  if (!InterprocessVariables()->GetVariable(pascal, value) || value.tag != kLangLong) return -1;
  return value.longValue;
}

// The request codes of the server's request log, one per line.
std::vector<int> LoggedRequests(const std::string& folder) {
  std::vector<int> codes;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      size_t at = 0;
      // Steps past four tabs, so that at stands on the fifth column, where atoi reads the code.
      // When the fourth search finds no tab, npos + 1 wraps round to 0 and the line is left out.
      for (int field = 0; field < 4 && at != std::string::npos; ++field) at = line.find('\t', at) + 1;
      if (at != 0) codes.push_back(std::atoi(line.c_str() + at));
    }
  }
  return codes;
}

// After the tables: the project methods listed, the opening's variables made, the compiled code
// checked, the open mode kept, every table's cached records dropped once logged in, the poll
// interval the longer one while compiled code is installed; a structure whose table definition is
// missing says which step failed.
TEST(ClientOpening, TheLaterStepsListTheMethodsMakeTheVariablesCheckTheCompiledCodeAndDropTheCaches) {
  // extras shapes the server's structure and compiledHook the client's program; the members from
  // opened on are what the opening has to answer.
  struct Case {
    const char* what;
    StructureExtras extras;
    int16_t openMode;
    bool compiledHook;
    int16_t opened;
    int16_t methods;
    int16_t compiledCode;
    std::string failedStep;
  };
  // Missing native code does not stop the opening: it still answers 0, and only compiledCode
  // reports the lack. Another machine's code counts as missing too. The last case is the one that
  // fails, and it has to name its step.
  const Case cases[] = {
      {"no methods, no compiled code", {}, kOpenApplication, false, 0, 0, 0, ""},
      {"an alternate file", {0, false, false, false, true}, kOpenApplication, false, 0, 0, 0, ""},
      {"two methods, the user environment", {2, false, false, false}, kOpenUserEnvironment, false, 0, 2, 0, ""},
      {"compiled variables without native code", {1, true, false, false}, kOpenApplication, false, 0, 1,
       kCompiledCodeMissing, ""},
      {"compiled variables with their native code", {1, true, true, false}, kOpenApplication, true, 0, 1, 0, ""},
      {"compiled variables with another machine's code only", {1, true, false, false, false, true}, kOpenApplication,
       false, 0, 1, kCompiledCodeMissing, ""},
      {"a table definition missing", {0, false, false, true}, kOpenApplication, false, -9989, 0, 0,
       "the table definitions"},
  };
  for (const Case& c : cases) {
    // Set before the server is made, whose process reads it while preparing the structure.
    gExtras = c.extras;
    gDesignerHasPassword = false;
    TestServerSettings settings;
    settings.prepareIn = MakeStructureWithExtras;
    settings.session = &gUsers;
    settings.logMode = 2;
    TestServer server(settings);
    ASSERT_TRUE(server.started) << c.what;
    InitPseudoResources();
    TempFolder root;
    static const unsigned char kOK[] = "\x02OK";
    LangValue five;
    // OK is set to 5 and the delimiters to a comma and a semicolon beforehand. The 0, 9 and 13
    // found afterwards can then come only from the opening, not from values that happened to be
    // there.
    five.tag = kLangLong;
    five.longValue = 5;
    InterprocessVariables()->SetVariable(kOK, &five);
    SetDelimiterVariables(',', ';');
    // Has to be in place before the opening, which picks the poll interval by it.
    CompiledCodeHook = c.compiledHook ? SomeCompiledCode : nullptr;
    ServerChoice choice{server.Address(), false, "", ""};
    choice.openMode = c.openMode;
    ClientDatabase database;
    // The opening's messages become lines of the standard error.
    const bool alerts = AlertsAllowed();
    SetAlertsAllowed(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenClientDatabase(choice, root.Path(), &database), c.opened) << c.what;
    const std::string shown = testing::internal::GetCapturedStderr();
    SetAlertsAllowed(alerts);
    EXPECT_EQ(OpeningFailed(), c.opened != 0) << c.what << ": the failure mark";
    // The message shown carries -5, while the opening itself answers -9989.
    if (!c.failedStep.empty()) EXPECT_NE(shown.find("(-5)"), std::string::npos) << c.what << ": " << shown;
    if (c.opened == 0) {
      EXPECT_EQ(database.failedStep, nullptr) << c.what;
      EXPECT_EQ(database.methods, c.methods) << c.what;
      EXPECT_EQ(ProjectMethodCount(), c.methods) << c.what;
      EXPECT_EQ(database.compiledCode, c.compiledCode) << c.what;
      EXPECT_EQ(InterprocessLong("OK"), 0) << c.what;
      EXPECT_EQ(InterprocessLong("OKGS"), 0) << c.what;
      uint8_t fieldDelimiter = 0, recordDelimiter = 0;
      GetDelimiterVariables(&fieldDelimiter, &recordDelimiter);
      // 9 is the tab and 13 the carriage return.
      EXPECT_EQ(fieldDelimiter, 9) << c.what << ": the delimiters of import and export";
      EXPECT_EQ(recordDelimiter, 13) << c.what;
      EXPECT_EQ(GetOpenMode(), c.openMode) << c.what;
      // Only the case with the hook installed gets the longer interval. After CloseClientDatabase
      // the usual one is expected in every case.
      EXPECT_EQ(gPseudoResPollInterval, c.compiledHook ? kPseudoResCompiledPollTicks : kPseudoResPollTicks) << c.what;
      CPseudoCustResFile* alternate = gStructurePseudoResFile->GetAlternate();
      EXPECT_EQ(database.alternate != 0, c.extras.alternate) << c.what;
      EXPECT_EQ(alternate != nullptr, c.extras.alternate) << c.what << ": the structure's alternate file";
      if (alternate) {
        EXPECT_EQ(alternate->GetRefNum(), database.alternate) << c.what;
        TbHandle beside = alternate->GetResource(TbFourCC("ALTx"), 1, false);
        ASSERT_NE(beside, nullptr) << c.what << ": fetched from the server's alternate file";
        // A resource handle holds bare bytes without a terminating zero, so the length comes from
        // the handle's size.
        EXPECT_EQ(std::string(*beside, size_t(TbGetHandleSize(beside))), "beside") << c.what;
      }
      // CloseStructureFiles sets the reference numbers to 0, so the old one is copied first to ask
      // whether its file is still open.
      const int16_t structure = database.structure;
      CloseStructureFiles(database);
      EXPECT_EQ(database.structure, 0) << c.what;
      EXPECT_EQ(database.alternate, 0) << c.what;
      EXPECT_EQ(database.tables, 0) << c.what << ": the table list forgotten";
      EXPECT_EQ(gPseudoResManager->FileOfRef(structure), nullptr) << c.what << ": the mirror closed";
      // Comes after CloseStructureFiles, so it meets a database whose structure and alternate
      // references are already 0.
      CloseClientDatabase(database);
      EXPECT_EQ(gPseudoResPollInterval, kPseudoResPollTicks) << c.what << ": the usual interval after";
    } else {
      // Must be fatal: failedStep is a C string that the next line compares by its text, which a
      // null pointer would not survive.
      ASSERT_NE(database.failedStep, nullptr) << c.what;
      EXPECT_EQ(database.failedStep, c.failedStep) << c.what;
      EXPECT_EQ(CurrentServerConnection(), nullptr) << c.what << ": the connection is closed again";
    }
    // The hook is global; left set, it would carry over into the next test.
    CompiledCodeHook = nullptr;
    EXPECT_EQ(server.Stop(), 0) << c.what;
    const std::vector<int> codes = LoggedRequests(server.LogPath());
    // The log is counted after the server has stopped. An opening that logs in sends this request
    // once for each table, to drop the cached records; one that fails at the table definitions
    // sends none.
    const auto dropped = std::count(codes.begin(), codes.end(), kRequestSetSelectionSize);
    EXPECT_EQ(dropped, c.opened == 0 ? TestServer::kTables : 0) << c.what << ": request 7 once per table";
  }
}

}  // namespace

namespace {

// After a step without a message of its own failed: message 5 with the opening's last error, the
// failure mark, and the menu bars, menus and bar index loaded from the mirror freed.
TEST(ClientOpening, AFailedStepShowsMessageFiveAndFreesTheLoadedMenus) {
  // The global may still hold the last case of the test before. The menu resources are written
  // whatever the extras are.
  gExtras = StructureExtras{};
  gDesignerHasPassword = false;
  TestServerSettings settings;
  settings.prepareIn = MakeStructureWithExtras;
  settings.session = &gUsers;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  InitPseudoResources();
  TempFolder root;
  ClientDatabase database;
  // The opening succeeds in full, and the failure is marked by hand further down. That way the
  // test knows which resources were loaded when the release runs.
  ASSERT_EQ(OpenClientDatabase({server.Address(), false, "", ""}, root.Path(), &database), 0);
  TbHandle form = GetPseudoResource(kTableDefinitionType, 101, false);
  ASSERT_NE(form, nullptr);
  // Loads each menu resource from the mirror, so that there is something to free.
  for (TbTypeCode type : kMenuTypes) ASSERT_NE(GetPseudoResource(type, 1, false), nullptr) << type;
  const bool alerts = AlertsAllowed();
  SetAlertsAllowed(false);
  // Marked before the capture starts, so the text checked below comes from
  // ReleaseAfterFailedOpening alone.
  MarkOpeningFailed(-9983);
  testing::internal::CaptureStderr();
  ReleaseAfterFailedOpening();
  const std::string shown = testing::internal::GetCapturedStderr();
  SetAlertsAllowed(alerts);
  EXPECT_NE(shown.find("(-9983)"), std::string::npos) << shown;
  EXPECT_TRUE(OpeningFailed());
  // The resources are still in the mirror. FindPseudoResourceHandle answers null because it gives
  // only handles already in memory and does not load again.
  for (TbTypeCode type : kMenuTypes) EXPECT_EQ(FindPseudoResourceHandle(type, 1), nullptr) << type << ": freed";
  EXPECT_EQ(FindPseudoResourceHandle(kTableDefinitionType, 101), form) << "the tables' definitions stay";
  CloseClientDatabase(database);
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace

namespace {

// In the server's process: three plug-ins, two of which may not be called; the first one's library,
// entry and data word stand for what only the server's process may know.
void ServerPlugins(const std::string& folder) {
  MakeStructure(folder);
  ClearPluginTable();
  PluginEntry alpha = PluginTableEntry("Alpha", 200, true);
  alpha.library = reinterpret_cast<void*>(0x12345678);
  alpha.entry = reinterpret_cast<void*>(0x23456789);
  alpha.dataWord = 0x3456789A;
  AddPluginEntry(alpha);
  AddPluginEntry(PluginTableEntry("Beta", 300, false));
  AddPluginEntry(PluginTableEntry("Gamma", 15010, false));
}

// Request 60 gives the server's plug-ins with what the user may call; the client disables its own
// plug-ins the server disables, found by number below 15000 and by name from 15000 on; the server's
// own addresses never leave it.
TEST(ClientOpening, TheClientsPluginsThatTheServerDisablesAreDisabled) {
  gDesignerHasPassword = false;
  TestServerSettings settings;
  settings.prepareIn = ServerPlugins;
  settings.session = &gUsers;
  TestServer server(settings);
  ASSERT_TRUE(server.started);
  InitPseudoResources();
  // The client's table is separate from the one the server's process filled, and it starts empty
  // here.
  ClearPluginTable();
  struct Local {
    const char* name;
    int16_t number;
    bool activeAfter;
  };
  // Gamma has the number 15999 here and 15010 on the server, so only its name can match.
  const Local locals[] = {
      {"Alpha", 200, true},    // called on the server too
      {"Beta", 300, false},    // disabled there, by its number
      {"Gamma", 15999, false}, // disabled there, by its name
      {"Delta", 400, true},    // the server does not have it
  };
  // All four start active, so an inactive one afterwards was disabled by the opening.
  for (const Local& l : locals) AddPluginEntry(PluginTableEntry(l.name, l.number, true));
  TempFolder root;
  ClientDatabase database;
  ASSERT_EQ(OpenClientDatabase({server.Address(), false, "", ""}, root.Path(), &database), 0);
  // The plug-in table counts from 1 and locals from 0, hence n - 1.
  for (int16_t n = 1; n <= PluginTableCount(); ++n)
    EXPECT_EQ(PluginTableAt(n)->active != 0, locals[n - 1].activeAfter) << locals[n - 1].name;

  // Asks the opening's question again by hand, to look at the reply's raw bytes. The handle
  // belongs to the caller, who disposes of it below.
  TbHandle reply = ClientSendServerRequest(kRequestPluginTable, nullptr, 0, 0, 0);
  ASSERT_NE(reply, nullptr);
  ASSERT_EQ(TbGetHandleSize(reply), 3 * kPluginRecordBytes);
  const auto* records = reinterpret_cast<const uint8_t*>(*reply);
  // In the order in which ServerPlugins added them: Alpha, Beta, Gamma.
  const uint8_t enabled[] = {1, 0, 0};
  for (int r = 0; r < 3; ++r) {
    const uint8_t* record = records + r * kPluginRecordBytes;
    EXPECT_EQ(record[kPluginRecordEnabled], enabled[r]) << "record " << r;
    // Record 0 gives this check its weight: Alpha's library, entry and data word were set to
    // nonzero values on the server, so a record copied whole would show them.
    for (int at : {44, 45, 46, 47, 52, 53, 54, 55, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73})
      EXPECT_EQ(record[at], 0) << "record " << r << ", byte " << at << ": the server's own";
  }
  // The name is a Pascal string: byte 0 is its length, and the letters follow.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(records + 1), records[0]), "Alpha");
  int16_t number = 0;
  // Copied byte by byte, because a number inside a byte buffer need not be aligned for a direct
  // read.
  std::memcpy(&number, records + kPluginRecordNumber, 2);
  EXPECT_EQ(number, 200);
  TbDisposeHandle(reply);
  CloseClientDatabase(database);
  // The table is global, so the four local entries are removed before another test runs.
  ClearPluginTable();
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
