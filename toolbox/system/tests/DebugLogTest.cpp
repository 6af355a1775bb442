/*
 * Drives the debug log's entry points and compares the text file they leave with the exact lines
 * expected. The fixture replaces the services the log asks for names and call depth with small
 * functions that answer from file-scope variables, and it puts the file in a temporary folder. A
 * manual clock keeps the times fixed. Tests set a level, trace some calls and then read the file
 * through Lines, which drops the start-up line. An entry may leave its line open, so the order of
 * the start and end calls decides the text.
 */
#include "toolbox/system/DebugLog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host/HostClock.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/DebugLogServices.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/system/VDebugLogger.h"

namespace {

std::string gLocalFolder;
// At -1 a command line shows no depth, while 2 gives "(2) cmd: ALERT". Compiled code shows none
// even at 2.
int32_t gCallDepth = -1;
bool gCompiled = false;
bool gNoTrace = false;

// Kind 3 is the one folder answered, and other kinds get null.
VPath* LocalFolder(int16_t kind, int16_t) {
  return kind == 3 ? new VFolder((gLocalFolder + "/").c_str(), kCharSetUtf8) : nullptr;
}

// Writes a Pascal string: the length in the first byte, then the text without a terminator. The
// length has one byte, so the text must not exceed 255 characters.
void SetName(unsigned char* out, const char* text) {
  out[0] = uint8_t(std::strlen(text));
  std::memcpy(out + 1, text, out[0]);
}

bool MethodName(int16_t number, unsigned char* name) {
  SetName(name, number == 1 ? "Startup" : "");
  return number == 1;
}
int32_t CallDepth() { return gCallDepth; }
bool Compiled() { return gCompiled; }
bool NoTrace() { return gNoTrace; }
void FormName(const void*, unsigned char* name) { SetName(name, "Invoice"); }
bool ObjectName(const void* object, unsigned char* name) {
  SetName(name, object ? "bOK" : "");
  return object != nullptr;
}
bool TableName(int16_t table, unsigned char* name) {
  SetName(name, table == 2 ? "Customers" : "");
  return table == 2;
}

class DebugLogTest : public ResourceFilesFixture {
 protected:
  void SetUp() override {
    gLocalFolder = fFolder.Path();
    // The services are saved before they are replaced, so that TearDown can put them back and the
    // swap function can be passed through unchanged.
    fSavedFiles = Installed<ApplicationFileServices>();
    InstallHook<ApplicationFileServices>({
        .getApplicationFolder = LocalFolder,
        .swapApplicationResource = fSavedFiles.swapApplicationResource,
    });
    InstallHook<DebugLogServices>({
        .methodName = MethodName,
        .callDepth = CallDepth,
        .runsCompiledCode = Compiled,
        .noTrace = NoTrace,
        .formName = FormName,
        .objectName = ObjectName,
        .tableName = TableName,
    });
    // Time stands still until a test advances it, so most lines begin with 0. Advancing by
    // 250,000,000 nanoseconds gives 250, as the log counts in milliseconds.
    HostClockUseManualTime(true, 5'000'000'000ull);
    ResetSystemState();
    gCallDepth = -1;
    gCompiled = gNoTrace = false;
    DatabaseOpenFlag = 1;
    int16_t file = CreateAndOpen("names.rsrc");
    // Commands count from 1, so command 2 is ALERT.
    TbAddResource(MakeStringList({"ABS", "ALERT", "BEEP"}), kTbTypeStringList, 8, nullptr);
    // Events count from 0, unlike commands: event 1 is "On Clicked".
    TbAddResource(MakeStringList({"On Load", "On Clicked"}), kTbTypeStringList, 483, nullptr);
    // The three names cover three cases: one cut at its parenthesis to "Do Thing", an area command
    // with its underscore, and one that starts with a parenthesis and is kept whole.
    TbAddResource(MakeStringList({"Do Thing(x;y)", "_Area", "(odd"}), kTbTypeStringList, 5000, nullptr);
    TbUseResFile(file);
  }
  void TearDown() override {
    // The log is closed while the replaced services and the temporary folder still exist.
    CloseDebugLog();
    ClearPluginTable();
    ResetSystemState();
    InstallHook<DebugLogServices>(ServiceHook<DebugLogServices>::kStandard);
    InstallHook<ApplicationFileServices>(fSavedFiles);
    HostClockUseManualTime(false);
    ResourceFilesFixture::TearDown();
  }

  std::string Log() {
    std::ifstream file(fFolder / "Q9DebugLog.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // The log after its start-up line.
  std::string Lines() {
    std::string log = Log();
    // The start-up line opens with "--" but no space before it, so this finds the closing mark.
    // Skipping its 3 characters leaves the line break that starts each expected text.
    size_t end = log.find(" --");
    return end == std::string::npos ? "<no start-up line>" : log.substr(end + 3);
  }
  // Plug-ins are numbered from 1 in the order they are added, so the second call makes number 2.
  void AddPlugIn(bool active) {
    PluginEntry entry{};
    SetName(entry.name, "Tools");
    entry.resFile = -1;
    entry.commandList = 5000;
    entry.active = active;
    AddPluginEntry(entry);
  }

  ApplicationFileServices fSavedFiles{};
};

TEST_F(DebugLogTest, NoFileIsOpenedBeforeADatabaseIsOpenAndTheFirstTraceMakesIt) {
  DatabaseOpenFlag = 0;
  SetDebugLogLevel(1);
  DebugLogMethod(1);
  EXPECT_FALSE(std::filesystem::exists(fFolder / "Q9DebugLog.txt"));
  EXPECT_FALSE(IsDebugLogActive());
  DatabaseOpenFlag = 1;
  HostClockAdvance(250'000'000);
  DebugLogMethod(1);
  EXPECT_EQ(Log().rfind("-- Startup on ", 0), 0u) << Log();
  // No "Log level" line appears, because the level was set while no database was open. The time
  // reads 250 although the file is new, so it doesn't count from the opening.
  EXPECT_EQ(Lines(), "\r\n250 [0] meth: Startup\r\n");
  struct stat info{};
  ASSERT_EQ(stat((fFolder / "Q9DebugLog.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "readable by its owner alone";
}

TEST_F(DebugLogTest, ACommandThatTracesNothingElseEndsWithADot) {
  SetDebugLogLevel(1);
  gCallDepth = 2;
  DebugLogMethod(1);
  DebugLogCommand(2);
  DebugLogEndCall();
  gCompiled = true;
  DebugLogCommand(3);
  DebugLogEndCall();
  gCompiled = false;
  DebugLogEndMethod(1);
  // An end without a known method writes nothing, so a single end_meth is expected.
  DebugLogEndMethod(9);  // no such method
  EXPECT_EQ(Lines(), "\r\n0 [0] Log level: 1\r\n0 [0] meth: Startup\r\n0 [0] \t(2) cmd: ALERT.\r\n"
                     "0 [0] \tcmd: BEEP.\r\n0 [0] end_meth\r\n");
}

TEST_F(DebugLogTest, ALineLeftOpenIsClosedByTheNextLineAndItsEndCallThenWritesNothing) {
  SetDebugLogLevel(1);
  DebugLogCommand(1);
  // The form's line closes the command's without a dot, and the DebugLogEndCall after it finds
  // nothing left to end.
  DebugLogForm(nullptr, 1);
  DebugLogEndCall();
  DebugLogEndForm();
  DebugLogObject(this, 0);
  DebugLogObject(nullptr, 0);  // an object without its record
  DebugLogTrigger(2);
  DebugLogTrigger(7);
  DebugLogEndTrigger();
  EXPECT_EQ(Lines(), "\r\n0 [0] Log level: 1\r\n0 [0] \tcmd: ABS\r\n0 [0] form: Invoice; event: On Clicked\r\n"
                     "0 [0] end_form\r\n0 [0] obj: bOK; event: On Load\r\n0 [0] trigger: Customers\r\n"
                     "0 [0] end_trigger\r\n");
}

TEST_F(DebugLogTest, TheFirstOpeningOfARunTruncatesAndLaterOnesAppendAfterAnEmptyLine) {
  std::ofstream(fFolder / "Q9DebugLog.txt") << "an older run\r\n";
  SetDebugLogLevel(1);
  CloseDebugLog();
  EXPECT_FALSE(IsDebugLogOn());
  EXPECT_TRUE(IsDebugLogLevel0());
  SetDebugLogLevel(2);
  EXPECT_TRUE(IsDebugLogOn()) << "on, whatever the level";
  EXPECT_TRUE(IsDebugLogLevel2() && !IsDebugLogLevel1() && !IsDebugLogLevel3());
  EXPECT_EQ(GetDebugLogLevel(), 2);
  std::string log = Log();
  EXPECT_EQ(log.find("an older run"), std::string::npos);
  // The first line break ends the last line of the earlier log and the second is the empty line
  // between the two.
  size_t second = log.find("\r\n\r\n-- Startup on ");
  ASSERT_NE(second, std::string::npos) << log;
  EXPECT_NE(log.find("Log level: 1\r\n"), std::string::npos);
  EXPECT_NE(log.find("Log level: 2\r\n", second), std::string::npos);
}

TEST_F(DebugLogTest, PlugInCallsAreNamedByTheirCommandsAndTheirDetailsAtLevelTwo) {
  AddPlugIn(true);
  AddPlugIn(false);
  // The block's first pointer leads to the event, whose first number is logged as eventCode. At 0
  // the call leaves no line, even at level 2.
  int16_t areaEvent[2] = {7, 0};
  void* areaBlock[5] = {areaEvent, nullptr, nullptr, nullptr, nullptr};
  SetDebugLogLevel(1);
  DebugLogPlugInCall(1, 1, nullptr);
  DebugLogEndCall();
  DebugLogPlugInCall(1, 2, areaBlock);  // an area command: level 2 only
  DebugLogPlugInCall(1, -1, nullptr);   // a pack message: level 2 only
  DebugLogPlugInCall(2, 1, nullptr);    // inactive
  DebugLogPlugInCall(3, 1, nullptr);    // no such plug-in
  EXPECT_EQ(Lines(), "\r\n0 [0] Log level: 1\r\n0 [0] \tplugInName: Tools; cmd: Do Thing.\r\n");

  SetDebugLogLevel(2);
  DebugLogPlugInCall(1, 2, areaBlock);
  DebugLogEndCall();
  areaEvent[0] = 0;
  DebugLogPlugInCall(1, 2, areaBlock);  // no event to tell
  DebugLogPlugInCall(1, 3, nullptr);
  DebugLogEndCall();
  DebugLogPlugInCall(1, -1, nullptr);
  DebugLogEndCall();
  // A pack message's text brings its own line break. The dot of an ended call therefore stands
  // alone on a line, and this call, which is never ended, leaves an empty line when the next one
  // starts.
  DebugLogPlugInCall(1, -5, nullptr);
  DebugLogExternCall(-3);  // the process is not calling a plug-in
  CurrentPlugInNumber = 1;
  DebugLogExternCall(-3);
  DebugLogEndCall();
  std::string lines = Lines();
  size_t level2 = lines.find("Log level: 2\r\n");
  ASSERT_NE(level2, std::string::npos) << lines;
  EXPECT_EQ(lines.substr(level2),
            "Log level: 2\r\n0 [0] \tplugInName: Tools; cmd: _Area; eventCode: 7.\r\n"
            "0 [0] \tplugInName: Tools; cmd: (odd.\r\n"
            "0 [0] \tplugInName: Tools; packMsg: PackMsgClientInit\r\n.\r\n"
            "0 [0] \tplugInName: Tools; packMsg: Unknown\r\n\r\n"
            "0 [0] \tplugInName: Tools; externCall: -3.\r\n");
}

TEST_F(DebugLogTest, TheWebEntriesAreLoggedWithoutTheirQueriesOrCredentials) {
  SetDebugLogLevel(1);
  // The line break in the path must come out as \x0D\x0A, or the rest would look like a log line
  // of its own. The query is dropped but counted: 13 + 2 + 6 + 22 = 43 bytes.
  const std::string url = "/Q9ACTION/Pay\r\nforged?card=4111111111111111";
  TbHandle urlText = TbNewHandle(int32_t(url.size()));
  std::memcpy(*urlText, url.data(), url.size());
  const std::string login = "admin:secret";
  TbHandle loginText = TbNewHandle(int32_t(login.size()));
  std::memcpy(*loginText, login.data(), login.size());
  DebugLogActionUrl(urlText);
  DebugLogEndActionUrl();
  // Of the credentials just the length is logged, 5 + 1 + 6 = 12 bytes.
  DebugLogWebAuthentication(loginText);
  DebugLogEndWebAuthentication();
  TbDisposeHandle(urlText);
  TbDisposeHandle(loginText);
  EXPECT_EQ(Lines(), "\r\n0 [0] Log level: 1\r\n0 [0] Q9ActionUrl: /Q9ACTION/Pay\\x0D\\x0Aforged (43 bytes)\r\n"
                     "0 [0] end_Q9ActionUrl\r\n0 [0] onWebAuthentificationCall: (12 bytes)\r\n"
                     "0 [0] end_onWebAuthentificationCall\r\n");
}

TEST_F(DebugLogTest, AProcessRunningUntracedCodeTracesNothing) {
  SetDebugLogLevel(1);
  gNoTrace = true;
  EXPECT_FALSE(IsDebugLogActive());
  DebugLogMethod(1);
  DebugLogMethodCall("Startup");
  gNoTrace = false;
  DebugLogMethodCall("");
  DebugLogMethodCall("Startup");
  // The two calls made after tracing resumed leave one line between them, and it carries no method
  // name.
  EXPECT_EQ(Lines(), "\r\n0 [0] Log level: 1\r\n0 [0] methCall\r\n");
}

}  // namespace
