// The application builder and its log on real files: a client program (a small executable standing
// in for it) with its extensions folder built into a sealed client beside the settings file, the
// log of every build, and the settings a build refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/shell/ApplicationBuilder.h"
#include "app/shell/BuildLog.h"
#include "app/shell/BuiltClient.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/ExtensionsFolder.h"
#include "toolbox/system/ProcessTable.h"

namespace fs = std::filesystem;

namespace {

// Builds sealed clients from settings written as text into temporary folders, then reads the
// results back from disk: copied files, resources, the connection file and the log. The log's own
// tests come first, covering its output, its registration per process and the table of error
// names. The builder's fixture then prepares a program folder and a project folder, and its Build
// writes the settings before calling the builder. A second build in the same project replaces the
// first client, which several tests rely on.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The body goes in unescaped, so callers pass finished elements.
std::string Settings(const std::string& body) { return "<BuildInfo>" + body + "</BuildInfo>"; }

// A resource of the file, as bytes; empty when it has none.
std::string ResourceOf(const std::string& file, const char (&type)[5], int16_t id) {
  TbFileSpec spec{};
  if (TbPathToFileSpec(file.c_str(), &spec) != 0) return {};
  // The current resource file is program-wide state, so it is noted here and put back after the
  // read.
  const int16_t saved = TbCurResFile();
  const int16_t ref = TbOpenResFileSpec(&spec, 1);
  if (ref == -1) return {};
  TbUseResFile(ref);
  std::string bytes;
  // The one-file lookup searches just the current resource file, hence the TbUseResFile before it.
  // The bytes are copied out before the file closes, because closing it releases its resources.
  if (TbHandle h = TbGet1Resource(TbFourCC(type), id); h && *h)
    bytes.assign(reinterpret_cast<const char*>(*h), size_t(TbGetHandleSize(h)));
  TbCloseResFile(ref);
  TbUseResFile(saved);
  return bytes;
}

TEST(BuildLog, MessagesAreWrittenAsLogElementsWithTheirCodesNamesAndTargets) {
  TempFolder folder;
  const std::string path = folder / "log.xml";
  {
    LogBuild log(path);
    log.AddMessage(0, kBuildComment, kBuildTargetClientServer, "started", false);
    log.AddMessage(70, kBuildError, kBuildTargetApplication, "no settings", false);
    // Code 999, type 7 and target 9 are all unknown, so this message exercises the three fallback
    // texts and identifier 13. Its last argument, true, appends the time in brackets to the text.
    log.AddMessage(999, 7, 9, "odd", true);
    ASSERT_TRUE(log.WriteLog());
  }
  const std::string text = Read(path);
  for (const char* expected :
       {"<MessageType>Comment</MessageType>", "<Target>ClientServer</Target>", "<CodeDesc>NO_ERR</CodeDesc>",
        "<CodeId>0</CodeId>", "<Message>started</Message>", "<MessageType>Error</MessageType>",
        "<Target>Application</Target>", "<CodeDesc>PROJECTXML_NOT_FOUND</CodeDesc>", "<CodeId>20</CodeId>",
        "<MessageType>Unknown Type</MessageType>", "<Target>Unknown Target</Target>",
        "<CodeDesc>UNKNOWN_ERROR</CodeDesc>", "<CodeId>13</CodeId>"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_NE(text.find("<BuildApplicationLog>"), std::string::npos) << text;
  // The time changes with every run, so its shape is matched rather than its value: date, T, then
  // hours, minutes and seconds.
  EXPECT_TRUE(std::regex_search(text, std::regex("<Message>odd \\[\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\]</Message>")))
      << text;
  // The fields in their order, the elements in the messages' order.
  EXPECT_LT(text.find("<MessageType>Comment"), text.find("<Target>ClientServer"));
  EXPECT_LT(text.find("started"), text.find("no settings"));
}

TEST(BuildLog, AnEmptyLogSavesNoListAndAProcessWithoutALogLogsNothing) {
  TempFolder folder;
  const std::string path = folder / "log.xml";
  LogBuild log(path);
  // LogBuildMessage takes no log; it finds the one registered for the current process. With none
  // registered the message is dropped, so of the three calls here only the middle one is counted.
  LogBuildMessage(0, kBuildComment, kBuildTargetCommon, "nobody hears", false);
  EXPECT_EQ(log.MessageCount(), 0);
  RegisterProcessLog(CurrentProcessNumber(), &log);
  LogBuildMessage(0, kBuildComment, kBuildTargetCommon, "heard", false);
  // Registering null removes the log. This has to happen before log goes out of scope, as the
  // registration was given its address.
  RegisterProcessLog(CurrentProcessNumber(), nullptr);
  LogBuildMessage(0, kBuildComment, kBuildTargetCommon, "not heard", false);
  EXPECT_EQ(log.MessageCount(), 1);
  LogBuild empty(folder / "empty.xml");
  // Writing succeeds without messages and still creates the file, but the list element is left
  // out.
  ASSERT_TRUE(empty.WriteLog());
  EXPECT_TRUE(fs::exists(folder / "empty.xml"));
  EXPECT_EQ(Read(folder / "empty.xml").find("BuildApplicationLog"), std::string::npos);
}

TEST(BuildLog, EveryBuildErrorCodeHasItsNameAndIdentifier) {
  struct Case {
    int32_t code;
    const char* name;
    int32_t id;
  };
  // Codes and identifiers are separate numberings, such as 33 giving 8. Code 47 has a name of its
  // own yet shares identifier 13 with codes that are not in the table, like -5.
  const Case cases[] = {{0, "NO_ERR", 0},          {33, "INVALID_APP_NAME", 8},  {65, "CLIENTWIN_NOT_FOUND", 15},
                        {74, "COPY_FILE_ERROR", 24}, {80, "MODIFY_CLIENT_ERROR", 30}, {101, "INVALID_XML", 33},
                        {47, "INVALID_UNKOWN", 13}, {-5, "UNKNOWN_ERROR", 13}};
  for (const Case& c : cases) {
    std::string name;
    EXPECT_EQ(BuildErrorName(c.code, &name), c.id) << c.code;
    EXPECT_EQ(name, c.name) << c.code;
  }
}

class ApplicationBuilder : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAlertsAllowed(false);
    fs::create_directories(program / "Q9 Extensions/Spelling");
    std::ofstream(program / "Q9Client") << "#!/bin/sh\necho client\n";
    // The executable bit is set here because a later test expects it on the copied program too.
    chmod((program / "Q9Client").c_str(), 0755);
    std::ofstream(program / "Q9 Extensions/ByteSwap.txt") << "templates\n";
    std::ofstream(program / "Q9 Extensions/Spelling/words") << "words\n";
    // This address differs from any the settings give, so finding it in a built client would show
    // that the file had been copied along.
    std::ofstream(program / "Q9 Extensions/SealedServer.xml") << "<Core><Connection><IPAdress>10.9.9.9</IPAdress></Connection></Core>";
  }
  // Opening the stream truncates the file, so each call starts from fresh settings. The stream is
  // a temporary and closes at the end of its statement, before the builder reads the file.
  BuildOutcome Build(const std::string& settingsText) {
    std::ofstream(settings) << settingsText;
    return BuildSealedClient(settings, program / "Q9Client");
  }
  TempFolder program, project;
  // Initialised from project, so it must stay declared after it.
  const std::string settings = project / "Shop.xml";
};

TEST_F(ApplicationBuilder, ASealedClientIsBuiltBesideItsSettingsWithItsResourcesExtensionsServerAndLog) {
  const BuildOutcome built = Build(Settings(
      "<BuildName>Shop</BuildName><BuildIPAdress>127.0.0.1</BuildIPAdress><BuildIPPort>24301</BuildIPPort>"
      "<BuildCurrentVers>3</BuildCurrentVers><BuildRangeVersMin>2</BuildRangeVersMin>"));
  ASSERT_EQ(built.error, 0) << built.message;
  const std::string client = project / "Shop Build/Shop Client";
  EXPECT_EQ(built.clientFolder, client);
  EXPECT_EQ(built.logPath, project / "Shop Build/Build Log.xml");
  struct stat info {};
  ASSERT_EQ(stat((client + "/Shop Client").c_str(), &info), 0) << "the program bears the application's name";
  EXPECT_TRUE(info.st_mode & S_IXUSR);
  EXPECT_EQ(Read(client + "/Shop Client"), Read(program / "Q9Client"));
  EXPECT_FALSE(fs::exists(client + "/Q9Client"));
  EXPECT_EQ(Read(client + "/Q9 Extensions/Spelling/words"), "words\n");
  const std::string sealed = Read(client + "/Q9 Extensions/SealedServer.xml");
  // Address and port are joined by a comma in one element; without a port the address stands
  // alone, as the second build below shows.
  EXPECT_NE(sealed.find("<IPAdress>127.0.0.1,24301</IPAdress>"), std::string::npos) << sealed;
  EXPECT_EQ(sealed.find("10.9.9.9"), std::string::npos) << "the program folder's own connection file is not carried";
  const std::string rsr = client + "/Shop Client.rsr";
  // The resource is a length byte followed by the text, here 4 and Shop. A hex escape takes in any
  // hex digits after it, so a name starting with A to F would need its literal split.
  EXPECT_EQ(ResourceOf(rsr, "STR ", 101), std::string("\x04Shop"));
  EXPECT_EQ(ResourceOf(rsr, "STR ", 100), std::string("\x04Shop")) << "the link name defaults to the name";
  int32_t versions[3] = {};
  for (int16_t id = 10; id <= 12; ++id) {
    const std::string bytes = ResourceOf(rsr, "Q9Q9", id);
    // The size is asserted first, since the copy below reads four bytes whatever the string holds.
    ASSERT_EQ(bytes.size(), 4u) << id;
    std::memcpy(&versions[id - 10], bytes.data(), 4);
  }
  // Resources 10, 11 and 12 hold the current version, the oldest accepted and the newest accepted.
  // The settings give 3 and 2 and no maximum, so the third takes the current 3.
  EXPECT_EQ(versions[0], 3);
  EXPECT_EQ(versions[1], 2);
  EXPECT_EQ(versions[2], 3) << "the newest accepted defaults to the current version";
  EXPECT_FALSE(fs::exists(client + ".building"));
  const std::string log = Read(built.logPath);
  EXPECT_NE(log.find("<CodeDesc>NO_ERR</CodeDesc>"), std::string::npos) << log;
  EXPECT_NE(log.find("sealed to 127.0.0.1,24301"), std::string::npos) << log;
  EXPECT_EQ(log.find("<MessageType>Error</MessageType>"), std::string::npos) << log;

  // Built again: the client is replaced whole.
  std::ofstream(client + "/stale") << "x";
  // The stale file planted above would survive a build that merely copied over the old folder.
  ASSERT_EQ(Build(Settings("<BuildName>Shop</BuildName><BuildIPAdress>127.0.0.1</BuildIPAdress>")).error, 0);
  EXPECT_FALSE(fs::exists(client + "/stale"));
  EXPECT_NE(Read(client + "/Q9 Extensions/SealedServer.xml").find("<IPAdress>127.0.0.1</IPAdress>"), std::string::npos);
}

TEST_F(ApplicationBuilder, DamagedSettingsAreRefusedWithTheirReasonInTheLogAndKeepThePreviousClient) {
  // A good client is built first, so that each refusal below has something to leave untouched.
  ASSERT_EQ(Build(Settings("<BuildName>Shop</BuildName>")).error, 0);
  const std::string client = project / "Shop Build/Shop Client";
  ASSERT_TRUE(fs::exists(client + "/Shop Client"));
  struct Case {
    const char* what;
    std::string text;  // empty: no settings file
    int16_t error;
    const char* reason;
    const char* codeName;
  };
  // Numbers must be whole: 80a is not read as 80, and 70000 is over the highest port, 65535. A
  // range from 5 to 4 is refused although each number is valid by itself.
  const Case cases[] = {
      {"no file", "", kBuildSettingsNotFound, "cannot be found", "PROJECTXML_NOT_FOUND"},
      {"not XML", "<BuildInfo><BuildName>Shop</Build", kBuildInvalidXml, "no readable XML", "INVALID_XML"},
      {"no name", Settings("<BuildIPAdress>127.0.0.1</BuildIPAdress>"), kBuildInvalidAppName, "no application name",
       "INVALID_APP_NAME"},
      {"a path for a name", Settings("<BuildName>../Shop</BuildName>"), kBuildInvalidAppName, "cannot name a program",
       "INVALID_APP_NAME"},
      {"a port that is no number", Settings("<BuildName>Shop</BuildName><BuildIPPort>80a</BuildIPPort>"),
       kBuildInvalidXml, "BuildIPPort", "INVALID_XML"},
      {"a port out of range", Settings("<BuildName>Shop</BuildName><BuildIPPort>70000</BuildIPPort>"),
       kBuildInvalidXml, "no port number", "INVALID_XML"},
      {"an address with a blank", Settings("<BuildName>Shop</BuildName><BuildIPAdress>1.2.3.4 -x</BuildIPAdress>"),
       kBuildInvalidXml, "BuildIPAdress", "INVALID_XML"},
      {"a version that is no number", Settings("<BuildName>Shop</BuildName><BuildCurrentVers>two</BuildCurrentVers>"),
       kBuildInvalidXml, "BuildCurrentVers", "INVALID_XML"},
      {"a range upside down",
       Settings("<BuildName>Shop</BuildName><BuildRangeVersMin>5</BuildRangeVersMin><BuildRangeVersMax>4</BuildRangeVersMax>"),
       kBuildInvalidXml, "oldest version", "INVALID_XML"},
  };
  for (const Case& c : cases) {
    fs::remove(settings);
    // The case without text calls the builder directly, because Build would create an empty
    // settings file instead of leaving none.
    const BuildOutcome refused = c.text.empty() ? BuildSealedClient(settings, program / "Q9Client") : Build(c.text);
    EXPECT_EQ(refused.error, c.error) << c.what;
    EXPECT_NE(refused.message.find(c.reason), std::string::npos) << c.what << ": " << refused.message;
    // A refusal returns no client folder but does return a log path, which is read next.
    EXPECT_TRUE(refused.clientFolder.empty()) << c.what;
    const std::string log = Read(refused.logPath);
    EXPECT_NE(log.find("<MessageType>Error</MessageType>"), std::string::npos) << c.what << "\n" << log;
    EXPECT_NE(log.find(std::string("<CodeDesc>") + c.codeName + "</CodeDesc>"), std::string::npos) << c.what << "\n" << log;
    EXPECT_TRUE(fs::exists(client + "/Shop Client")) << c.what << ": the previous client stays";
  }
}

TEST_F(ApplicationBuilder, AMissingClientProgramIsReportedAndNoClientIsLeft) {
  std::ofstream(settings) << Settings("<BuildName>Shop</BuildName>");
  // The settings are valid here, so the program's path is the one thing that can fail.
  const BuildOutcome outcome = BuildSealedClient(settings, program / "nothing");
  EXPECT_EQ(outcome.error, kBuildClientNotFound);
  EXPECT_NE(Read(outcome.logPath).find("CLIENTWIN_NOT_FOUND"), std::string::npos);
  EXPECT_FALSE(fs::exists(project / "Shop Build/Shop Client"));
}

// The extensions folder takes the name the settings give, kept in the resource file as item 5 of the
// folder names (the program's own items before it kept); a name that is a path is written but the
// folder keeps its name, and the client then finds the folder it has.
TEST_F(ApplicationBuilder, TheExtensionsFolderTakesItsNameFromTheSettingsUnlessItIsAPath) {
  // A backslash counts as a path separator as well as a slash, so the second name also leaves the
  // folder as it was.
  const struct {
    const char* name;
    const char* folder;  // the one the client has
  } kCases[] = {{"Shop Extensions", "Shop Extensions"}, {"Shop\\Ext", "Q9 Extensions"}, {"../Elsewhere", "Q9 Extensions"}};
  for (const auto& k : kCases) {
    ASSERT_EQ(Build(Settings(std::string("<BuildName>Shop</BuildName><BuildExtentionFolder>") + k.name +
                             "</BuildExtentionFolder>"))
                  .error,
              0)
        << k.name;
    const std::string client = project / "Shop Build/Shop Client";
    EXPECT_EQ(Read(client + "/" + k.folder + "/Spelling/words"), "words\n") << k.name;
    EXPECT_FALSE(fs::exists(project / "Elsewhere")) << k.name;
    const std::string list = ResourceOf(client + "/Shop Client.rsr", "STR#", 10135);
    ASSERT_GE(list.size(), 2u) << k.name;
    uint16_t count = 0;
    // The list begins with a two-byte count, copied in the machine's own byte order.
    std::memcpy(&count, list.data(), 2);
    EXPECT_EQ(count, 5) << k.name;
    std::vector<std::string> items;
    // Each item is a length byte and its text, so WinQ9X, with length 6, moves the position on by
    // 7. The unsigned cast keeps lengths above 127 from turning negative, and the count stops the
    // walk before any trailing bytes.
    for (size_t at = 2; at < list.size() && items.size() < count; at += 1 + uint8_t(list[at]))
      items.push_back(list.substr(at + 1, uint8_t(list[at])));
    // Stops the test before items[4] is read from a shorter list.
    ASSERT_EQ(items.size(), 5u) << k.name;
    EXPECT_EQ(items[1], "WinQ9X") << "the program's own items kept";
    EXPECT_EQ(items[4], k.name);
    // The lookup must agree with the disk: the given name is recognised when the folder bears it,
    // and not when the folder kept its own.
    EXPECT_EQ(IsExtensionsFolderName(k.name), std::string(k.folder) == k.name) << k.name;
  }
}

// An upgrade's settings come from the server: a name that would reach outside the client's folder is
// refused and nothing is renamed.
TEST_F(ApplicationBuilder, AnUpgradesNameThatNamesAnotherFolderIsRefused) {
  // One name each for climbing out, naming a subfolder, starting with a dot and being empty.
  for (const char* name : {"../Shop", "Shop/Inner", ".hidden", ""}) {
    std::ofstream(settings) << Settings(std::string("<BuildName>") + name + "</BuildName>");
    // Called straight on the program folder, without a build, so the file checked next is the very
    // one that would have been renamed.
    EXPECT_EQ(CustomiseBuiltClient(settings, program.Path(), nullptr), kBuildApplicationNameInvalid) << name;
    EXPECT_TRUE(fs::exists(program / "Q9Client")) << name;
  }
  // Where ../Shop would have led: beside the program folder instead of inside it.
  EXPECT_FALSE(fs::exists(fs::path(program.Path()).parent_path() / "Shop Client"));
}

}  // namespace
