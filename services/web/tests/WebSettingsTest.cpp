// The web settings written back into a structure and read again, with their limits, and the web
// character sets: their names in pages and their translation tables.
#include <gtest/gtest.h>

#include <cstring>

#include "language/core/StoredResources.h"
#include "platform/porting/TbFiles.h"
#include "services/web/WebCodes.h"
#include "services/web/WebSettings.h"
#include "services/web/WebText.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// Each test gets a new structure file in its own temporary folder, into which SaveWebSettings
// writes and from which LoadWebSettings reads. Saving and loading therefore go through stored
// resources, and no test sees the settings of another.
class WebSettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPseudoResources();
    TbFileSpec spec{};
    TbPathToFileSpec((folder / "structure.q9b").c_str(), &spec);
    structure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
    // A fatal failure here skips the test's body, but TearDown still runs, which is why it looks
    // at the number before closing the file.
    ASSERT_GT(structure, 0) << PseudoResError;
    UsePseudoResFile(structure);
  }
  void TearDown() override {
    // The character set in use is shared by the whole program, so the default one is put back;
    // otherwise later conversions would go through this test's tables.
    UseWebCharacterSet(WebCharacterSet{});
    if (structure > 0) ClosePseudoResFile(structure, false);
  }
  // The folder outlives TearDown, so the structure file is closed before its folder goes.
  TempFolder folder;
  int16_t structure = 0;
};

TEST_F(WebSettingsStore, ReadsBackWhatWasSaved) {
  WebSettings s;
  s.autoStart = true;
  s.port = 8123;
  s.homePage = "start.html";
  s.folderSetting = "Site";
  s.log = true;
  s.keepAliveMax = 7;
  s.checkPasswords = true;
  s.requireUser = true;
  s.defaultUser = 3;
  s.contextless = false;
  s.contextTimeOut = 600;
  s.securePort = 8443;
  s.priority = 2;
  s.entryChecks = true;
  s.soapAllowed = false;
  s.soapService = "Orders";
  s.soapPrefix = "call_";
  s.pageCacheOn = true;
  s.pageCacheSize = 65536;
  s.largestRequest = 100000;
  ASSERT_EQ(SaveWebSettings(s), 0);
  const WebSettings read = LoadWebSettings(false);
  EXPECT_TRUE(read.autoStart);
  EXPECT_EQ(read.port, 8123);
  EXPECT_EQ(read.homePage, "start.html");
  EXPECT_EQ(read.folderSetting, "Site");
  EXPECT_TRUE(read.log);
  EXPECT_EQ(read.keepAliveMax, 7);
  EXPECT_TRUE(read.checkPasswords);
  EXPECT_TRUE(read.requireUser);
  EXPECT_EQ(read.defaultUser, 3);
  EXPECT_FALSE(read.contextless);
  EXPECT_EQ(read.contextTimeOut, 600);
  EXPECT_EQ(read.securePort, 8443);
  EXPECT_EQ(read.priority, 2);
  EXPECT_TRUE(read.entryChecks);
  EXPECT_FALSE(read.soapAllowed);
  EXPECT_EQ(read.soapService, "Orders");
  EXPECT_EQ(read.soapPrefix, "call_");
  EXPECT_TRUE(read.pageCacheOn);
  EXPECT_EQ(read.pageCacheSize, 65536);
  EXPECT_EQ(read.largestRequest, 100000);
  int32_t secure = 0;
  EXPECT_EQ(ReadResourceData(kSettingSecure, -1, &secure, 4, true), kStoredNoResource)
      << "the secure-connection switch is not the web settings' to write";
  // Neither of the two numbers may hold the switch, so saving must leave both without a resource.
  EXPECT_EQ(ReadResourceData(kSettingSecure, -101, &secure, 4, true), kStoredNoResource);
}

TEST_F(WebSettingsStore, ReadsTheConnectionSettingsWithinTheirLimits) {
  struct Case {
    int32_t most, seconds, port, priority;
    int32_t readMost, readSeconds, readPort, readFrequency;
  };
  // Values outside the limits are changed, not refused. A most of 1 comes back as 3 and -50 as 50;
  // 0 or -1 seconds become 5; port 0 becomes 443. The priority is read back as the yield
  // frequency: 2 stays 2, -3 gives 3 and 9 gives 4.
  const Case cases[] = {{7, 20, 8443, 2, 7, 20, 8443, 2},
                        {1, 0, 0, -3, 3, 5, 443, 3},
                        {-50, -1, 8080, 9, 50, 5, 8080, 4}};
  for (const Case& c : cases) {
    WebSettings s;
    s.keepAliveMax = c.most;
    s.keepAliveSeconds = c.seconds;
    s.securePort = uint16_t(c.port);
    s.priority = c.priority;
    ASSERT_EQ(SaveWebSettings(s), 0);
    const WebSettings read = LoadWebSettings(false);
    EXPECT_EQ(read.keepAliveMax, c.readMost) << c.most;
    EXPECT_EQ(read.keepAliveSeconds, c.readSeconds) << c.seconds;
    EXPECT_EQ(read.securePort, c.readPort) << c.port;
    EXPECT_EQ(read.sendYieldFrequency, c.readFrequency) << c.priority;
  }
}

TEST_F(WebSettingsStore, KeepsTheMostProcessesWithinTheirLimits) {
  struct Case {
    int32_t most, idleMost, idleLeast;
    int32_t readMost, readIdleMost, readIdleLeast;
  };
  // The process maximum is kept between 10 and 32000, so 5 is raised and 40000 cut. The idle
  // numbers may not go above it: with a maximum of 10, the 20 and 15 of the last case both become
  // 10.
  const Case cases[] = {{5, 3, 0, 10, 3, 0}, {40000, 10, 0, 32000, 10, 0}, {10, 20, 15, 10, 10, 10}};
  for (const Case& c : cases) {
    WebSettings s;
    s.processMaximum = c.most;
    s.idleMaximum = c.idleMost;
    s.idleMinimum = c.idleLeast;
    ASSERT_EQ(SaveWebSettings(s), 0);
    const WebSettings read = LoadWebSettings(false);
    EXPECT_EQ(read.processMaximum, c.readMost) << c.most;
    EXPECT_EQ(read.idleMaximum, c.readIdleMost) << c.most;
    EXPECT_EQ(read.idleMinimum, c.readIdleLeast) << c.most;
  }
}

TEST_F(WebSettingsStore, NamesEachCharacterSetInItsPages) {
  struct Case {
    int16_t stored;
    int16_t used;
    const char* contentType;
  };
  const Case cases[] = {
      {-1, -1, "text/html;Charset=UTF-8"},  // the system's own
      {0, 0, "text/html;Charset=ISO-8859-1"},
      {2, 2, "text/html;Charset=UTF-8"},  // a double-byte set is not converted here: UTF-8 holds it
      {5, 5, "text/html;Charset=ISO-8859-2"},
      {11, 11, "text/html;Charset=windows-874"},
      {4, 4, "text/html"},  // the user's tables name no set
      {99, 0, "text/html;Charset=ISO-8859-1"},
  };
  for (const Case& c : cases) {
    WebSettings s;
    s.characterSetSetting = c.stored;
    ASSERT_EQ(SaveWebSettings(s), 0);
    const WebSettings read = LoadWebSettings(false);
    // The setting comes back as it was stored even where it cannot be used: 99 stays 99 while set
    // 0 does the work.
    EXPECT_EQ(read.characterSetSetting, c.stored);
    EXPECT_EQ(read.characterSet.number, c.used) << c.stored;
    // HtmlContentType answers for the set in use, not for the settings just read, so the set must
    // be put in use first.
    UseWebCharacterSet(read.characterSet);
    EXPECT_EQ(HtmlContentType(), c.contentType) << c.stored;
  }
  // Unless the setting says otherwise, extended characters go as they are in a set of its own.
  WebSettings central;
  central.characterSetSetting = 5;
  ASSERT_EQ(SaveWebSettings(central), 0);
  // Both numbers are removed so that no stored value is found and the rule for a missing setting
  // decides.
  for (int16_t id : {int16_t(-1), int16_t(-101)}) RemoveStoredResource(kSettingExtendedChars, id, true);
  EXPECT_TRUE(LoadWebSettings(false).extendedAsIs);
}

TEST_F(WebSettingsStore, TranslatesThroughTheUsersTablesBothWays) {
  uint8_t incoming[256], outgoing[256];
  // Both tables start by leaving every byte as it is, so only the bytes changed below can make a
  // difference.
  for (int c = 0; c < 256; ++c) incoming[c] = outgoing[c] = uint8_t(c);
  outgoing[0x8E] = 0xE9;  // the program's e acute
  incoming[0xE9] = 0x8E;
  // Changed in the outgoing table only, to show that plain letters go through the table too and
  // that each direction uses its own.
  outgoing['x'] = 'y';
  ASSERT_EQ(WriteResourceData(TbFourCC("Webf"), -101, incoming, 256, true), 0) << "the fallback tables";
  ASSERT_EQ(WriteResourceData(TbFourCC("Webf"), -102, outgoing, 256, true), 0);
  const WebCharacterSet set = LoadWebCharacterSet(4);
  ASSERT_TRUE(set.tables);
  UseWebCharacterSet(set);
  // The program's 0x8E leaves as 0xE9 and x as y. The letters after the hex escapes are no hex
  // digits, which is what ends each escape.
  EXPECT_EQ(ConvertToWebCharset("caf\x8Ex"), "caf\xE9y");
  EXPECT_EQ(ConvertIncoming("caf\xE9"), "caf\x8E");
  // The table comes before the percent encoding: 0x8E becomes 0xE9 and is then written as %E9, not
  // %8E.
  EXPECT_EQ(EncodeWebTextDefault("\x8E", kWebEncodeUrl), "%E9");

  WebSettings s;
  s.characterSetSetting = 4;
  s.characterSet = set;
  ASSERT_EQ(SaveWebSettings(s), 0);
  uint8_t saved[256] = {0};
  ASSERT_EQ(ReadResourceData(TbFourCC("Webf"), -117, saved, 256, true), 0) << "under the set's own number";
  // The table found under -117 is the outgoing one, since it turns 0x8E into 0xE9; the incoming
  // table maps the other way.
  EXPECT_EQ(saved[0x8E], 0xE9);
}

}  // namespace
