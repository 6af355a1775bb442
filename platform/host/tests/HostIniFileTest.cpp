/*
 * Checks the Windows profile calls against a real Q9.INI in a temporary folder that stands in for
 * the Windows folder. The fixture writes the same settings before each test, and the tests read
 * integers, strings and key lists from it, rewrite it and compare the whole text, or go through
 * the station setting readers. The folder override is shared by the process, so it is set before
 * the first call and cleared afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/HostFolders.h"
#include "platform/host/HostIniFile.h"
#include "platform/host/HostStationSettings.h"

namespace {

// Gives each test its own copy of the settings. The text is irregular on purpose: a section name
// with inner blanks, blanks around an equals sign, a number with a letter behind it and a key
// without a value.
class HostIniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs running at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("q9ini." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    HostSetWindowsFolder(folder.string());
    std::ofstream(folder / "Q9.INI") << "; settings\n[All]\nMINTIME=7\n\n[ q9_station ]\n"
                                        "steptime = 64\nMaxTime=-12x\nNAME = a value \nEMPTY=\n";
  }
  void TearDown() override {
    HostSetWindowsFolder("");
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

TEST_F(HostIniFileTest, IntegersAreReadFromTheirSectionWithoutRegardToCase) {
  EXPECT_EQ(GetPrivateProfileIntA("Q9_Station", "STEPTIME", 128, "Q9.INI"), 64u);
  // Reading stops at the first character that is no digit, so "-12x" gives -12; the call returns
  // it unsigned, hence the cast back.
  EXPECT_EQ(int32_t(GetPrivateProfileIntA("Q9_Station", "MAXTIME", 2048, "Q9.INI")), -12);
  EXPECT_EQ(GetPrivateProfileIntA("Q9_Station", "MINTIME", 0, "Q9.INI"), 0u) << "other section";
  // A key that is present but holds no number gives 0; the default is for a missing key, section
  // or file.
  EXPECT_EQ(GetPrivateProfileIntA("Q9_Station", "EMPTY", 5, "Q9.INI"), 0u);
  EXPECT_EQ(GetPrivateProfileIntA("Q9_Station", "NAME", 5, "Q9.INI"), 0u);
  EXPECT_EQ(GetPrivateProfileIntA("Q9_Station", "MISSING", 2048, "Q9.INI"), 2048u);
  EXPECT_EQ(GetPrivateProfileIntA("Q9_Station", "STEPTIME", 128, "NONE.INI"), 128u);
}

TEST_F(HostIniFileTest, TheFileNameMatchesWithoutRegardToCase) {
  std::filesystem::rename(folder / "Q9.INI", folder / "q9.ini");
  EXPECT_EQ(GetPrivateProfileIntA("Q9_Station", "STEPTIME", 128, "Q9.INI"), 64u) << "as Windows finds it";
  // On a file system that distinguishes case there are now two files, holding 64 and 32, and the
  // result tells which one was opened.
  std::ofstream(folder / "Q9.INI") << "[Q9_Station]\nSTEPTIME=32\n";
  EXPECT_EQ(GetPrivateProfileIntA("Q9_Station", "STEPTIME", 128, "Q9.INI"), 32u) << "the exact name first";
}

TEST_F(HostIniFileTest, StringsAreTrimmedAndCutToTheBuffer) {
  char buffer[6];
  // Six bytes hold five characters and the closing zero, and the returned count leaves that zero
  // out.
  EXPECT_EQ(GetPrivateProfileStringA("Q9_STATION", "name", "", buffer, sizeof buffer, "Q9.INI"), 5u);
  EXPECT_STREQ(buffer, "a val");
  EXPECT_EQ(GetPrivateProfileStringA("Q9_STATION", "none", "dflt", buffer, sizeof buffer, "Q9.INI"), 4u);
  EXPECT_STREQ(buffer, "dflt");
}

TEST_F(HostIniFileTest, WithoutAKeyTheSectionsKeysAreListed) {
  struct Case { uint32_t size; std::string keys; };
  // Each key takes its length and a zero: 9 + 8 + 5 + 6 = 28 bytes for all four. With 20 bytes the
  // first two take 17, and NAME would need 22, so it is left out whole; with 3 not even the first
  // fits.
  const Case cases[] = {
      {64, std::string("steptime\0MaxTime\0NAME\0EMPTY\0", 28)},
      {20, std::string("steptime\0MaxTime\0", 17)},  // the keys that fit whole
      {3, std::string()},
  };
  for (const Case& c : cases) {
    // The filler makes a missing final zero show up, since the list needs one more zero after that
    // of its last key.
    std::vector<char> buffer(c.size, 'x');
    const uint32_t n = GetPrivateProfileStringA("Q9_Station", nullptr, "", buffer.data(), c.size, "Q9.INI");
    EXPECT_EQ(std::string(buffer.data(), n), c.keys) << c.size;
    EXPECT_EQ(buffer[n], 0) << c.size << ": the list ends with a zero";
  }
  char none[8] = "x";
  EXPECT_EQ(GetPrivateProfileStringA("Nothing", nullptr, "", none, sizeof none, "Q9.INI"), 0u);
  EXPECT_EQ(none[0], 0);
}

TEST_F(HostIniFileTest, AWrittenValueReplacesItsKeyOrJoinsItsSection) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    const char* file;
  };
  // The cases replace a key, add one to an existing section, add a section at the end, and delete
  // a key by a null value. A replaced line takes the caller's spelling, MAXTIME for MaxTime, while
  // the section line stays as it was. A new key goes after the section's last key, before the
  // blank line. Comments and other lines keep their exact text.
  const Case cases[] = {
      {"Q9_STATION", "MAXTIME", "5", "; settings\n[All]\nMINTIME=7\n\n[ q9_station ]\nsteptime = 64\nMAXTIME=5\n"
                                     "NAME = a value \nEMPTY=\n"},
      {"All", "MDI", "1 2 3 4", "; settings\n[All]\nMINTIME=7\nMDI=1 2 3 4\n\n[ q9_station ]\nsteptime = 64\n"
                                "MaxTime=-12x\nNAME = a value \nEMPTY=\n"},
      {"New", "KEY", "v", "; settings\n[All]\nMINTIME=7\n\n[ q9_station ]\nsteptime = 64\nMaxTime=-12x\n"
                          "NAME = a value \nEMPTY=\n[New]\nKEY=v\n"},
      {"q9_station", "name", nullptr, "; settings\n[All]\nMINTIME=7\n\n[ q9_station ]\nsteptime = 64\n"
                                      "MaxTime=-12x\nEMPTY=\n"},
  };
  const std::string original = "; settings\n[All]\nMINTIME=7\n\n[ q9_station ]\nsteptime = 64\nMaxTime=-12x\n"
                               "NAME = a value \nEMPTY=\n";
  for (const Case& c : cases) {
    // Every case starts from the same text, so no expected file depends on the case before it.
    std::ofstream(folder / "Q9.INI") << original;
    ASSERT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, "Q9.INI")) << c.section << " " << c.key;
    std::ifstream in(folder / "Q9.INI");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), c.file) << c.section << " " << c.key;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "Q9.INI.new")) << "nothing left beside the file";
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(WriteProfileStringA("Q9_Station", "MDI", "0 0 10 10")) << "the folder is made";
  char buffer[32];
  GetProfileStringA("Q9_Station", "MDI", "", buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "0 0 10 10");
}

TEST_F(HostIniFileTest, TheWindowsFolderFollowsTheEnvironment) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  std::string savedConfig = config ? config : "";
  // The fixture's override has to go first, or the environment would not be consulted.
  // Q9_WINDOWS_FOLDER is used as it stands, XDG_CONFIG_HOME gets a q9 folder below it.
  HostSetWindowsFolder("");
  setenv("Q9_WINDOWS_FOLDER", "/tmp/elsewhere", 1);
  EXPECT_EQ(HostWindowsFolder(), "/tmp/elsewhere");
  unsetenv("Q9_WINDOWS_FOLDER");
  setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
  EXPECT_EQ(HostWindowsFolder(), "/tmp/config/q9");
  EXPECT_EQ(HostProfilePath("Q9.INI"), "/tmp/config/q9/Q9.INI");
  if (config) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

// The station's and the All section's integers of Q9.INI, the section matched without case.
TEST_F(HostIniFileTest, StationAndAllSettingsAreTheIntegersOfTheirSections) {
  struct Case {
    int32_t (*read)(const char*, int32_t);
    const char* key;
    int32_t defaultValue, expected;
  };
  // MinTime stands only in the All section and StepTime only in the station's, so each reader must
  // give the default for the other's key.
  const Case cases[] = {
      {ReadStationSetting, "StepTime", 3, 64}, {ReadStationSetting, "MaxTime", 3, -12},
      {ReadStationSetting, "MinTime", 3, 3},   {ReadAllSetting, "MinTime", 3, 7},
      {ReadAllSetting, "StepTime", 9, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(c.key, c.defaultValue), c.expected) << c.key;
  std::filesystem::remove(folder / "Q9.INI");
  EXPECT_EQ(ReadStationSetting("StepTime", 5), 5) << "without the file";
}

}  // namespace
