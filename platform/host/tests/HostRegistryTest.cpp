/*
 * Runs the registry calls against hives kept as files in a temporary folder. The fixture points
 * the Windows folder there before each test and removes it afterwards, so no test sees another's
 * keys. The tests open or create a key, write and read values through the two text helpers or the
 * raw calls, and close each key they opened; they cover case-blind names, access rights, listing
 * order and deletion.
 */
#include "platform/host/HostRegistry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/host/HostFolders.h"

namespace {

class HostRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("q9reg." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    HostSetWindowsFolder(folder.string());
  }
  void TearDown() override {
    // The setting is cleared first, so it no longer names the folder when that is deleted.
    HostSetWindowsFolder("");
    std::filesystem::remove_all(folder);
  }

  static std::string Text(HKEY key, const char* name, uint32_t* type = nullptr) {
    char buffer[256];
    uint32_t size = sizeof buffer;
    if (RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<uint8_t*>(buffer), &size) != ERROR_SUCCESS)
      return "<none>";
    return std::string(buffer, size - 1);
  }
  static bool SetText(HKEY key, const char* name, const std::string& text, uint32_t type = REG_SZ) {
    // One byte more than the text, to store its terminating null.
    return RegSetValueExA(key, name, 0, type, reinterpret_cast<const uint8_t*>(text.c_str()),
                          uint32_t(text.size() + 1)) == ERROR_SUCCESS;
  }

  std::filesystem::path folder;
};

TEST_F(HostRegistryTest, TheEventLogsKeyIsThereFromTheStartAndOthersAreNot) {
  HKEY key;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "system\\currentcontrolset", 0, KEY_READ, &key), ERROR_SUCCESS)
      << "the keys above it exist, named in any case";
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Q9", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  // The same path under another root is not found: the built-in key belongs to the local machine's
  // hive alone.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SYSTEM\\CurrentControlSet", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(HostRegistryTest, ValuesOfEveryKindAreKeptInTheHivesFile) {
  HKEY key;
  // Brackets and quotes delimit names in the text form of a registry file, so a key name
  // containing them tests the escaping, as do the line breaks and backslash in the text below.
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Q9\\Odd \"[name]\"", &key), ERROR_SUCCESS);
  const std::string odd = "line one\r\nline \"two\" [x] \\ end";
  EXPECT_TRUE(SetText(key, "Text", odd));
  EXPECT_TRUE(SetText(key, "Path", "%SystemRoot%\\x.dll", REG_EXPAND_SZ));
  const uint32_t seven = 7;
  EXPECT_EQ(RegSetValueExA(key, "Count", 0, REG_DWORD, reinterpret_cast<const uint8_t*>(&seven), 4), ERROR_SUCCESS);
  // This overwrites "Text", so the odd string is gone from this key and is checked again under a
  // second key at the end.
  EXPECT_TRUE(SetText(key, "text", "replaced")) << "value names match without regard to case";
  RegCloseKey(key);
  EXPECT_TRUE(std::filesystem::exists(folder / "HKEY_LOCAL_MACHINE.reg"));

  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\q9\\ODD \"[NAME]\"", 0, KEY_READ, &key), ERROR_SUCCESS);
  uint32_t type = 0;
  EXPECT_EQ(Text(key, "TEXT", &type), "replaced");
  EXPECT_EQ(type, uint32_t(REG_SZ));
  EXPECT_EQ(Text(key, "Path", &type), "%SystemRoot%\\x.dll");
  EXPECT_EQ(type, uint32_t(REG_EXPAND_SZ));
  uint32_t count = 0, size = 4;
  EXPECT_EQ(RegQueryValueExA(key, "Count", nullptr, &type, reinterpret_cast<uint8_t*>(&count), &size), ERROR_SUCCESS);
  EXPECT_EQ(count, 7u);
  EXPECT_EQ(type, uint32_t(REG_DWORD));
  EXPECT_EQ(Text(key, "Missing"), "<none>");
  // The right to write belongs to the handle, not the key: the same call succeeded on the handle
  // that created it.
  EXPECT_EQ(RegSetValueExA(key, "Count", 0, REG_DWORD, reinterpret_cast<const uint8_t*>(&seven), 4),
            ERROR_ACCESS_DENIED)
      << "opened for reading only";
  RegCloseKey(key);

  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Q9\\Second", &key), ERROR_SUCCESS);
  EXPECT_TRUE(SetText(key, "Text", odd));
  EXPECT_EQ(Text(key, "Text"), odd) << "escapes round-trip";
  RegCloseKey(key);
}

TEST_F(HostRegistryTest, SubkeysAreListedInTheOrderTheyWereMade) {
  HKEY parent, child;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Exceptions", &parent), ERROR_SUCCESS);
  // Neither sorted nor reversed, so the listing can only match by creation order. The middle name
  // makes two levels at once, of which just "1" is a direct child and gets listed.
  for (const char* name : {"3", "1\\deeper", "2"}) {
    ASSERT_EQ(RegCreateKeyA(parent, name, &child), ERROR_SUCCESS);
    RegCloseKey(child);
  }
  char name[16];
  std::string listed;
  for (uint32_t i = 0; RegEnumKeyA(parent, i, name, sizeof name) == ERROR_SUCCESS; ++i) listed += std::string(name) + ",";
  EXPECT_EQ(listed, "3,1,2,");
  RegCloseKey(parent);
}

TEST_F(HostRegistryTest, ValuesAreListedInTheOrderTheyWereSetAndCanBeDeleted) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Blocks", &key), ERROR_SUCCESS);
  // A string value holding nothing but its terminating null, hence the size of 1.
  const uint8_t empty[1] = {0};
  for (const char* name : {"b", "a", "c"}) ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, empty, 1), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(key, "A"), ERROR_SUCCESS) << "names match without regard to case";
  // The first delete, in the other case, already removed it.
  EXPECT_EQ(RegDeleteValueA(key, "a"), ERROR_FILE_NOT_FOUND);
  char name[4];
  std::string listed;
  for (uint32_t i = 0;; ++i) {
    // Goes in as the buffer's size and comes back as the name's length without the null, so it has
    // to be set again each round.
    uint32_t size = sizeof name;
    if (RegEnumValueA(key, i, name, &size) != ERROR_SUCCESS) break;
    EXPECT_EQ(size, 1u);
    listed += std::string(name) + ",";
  }
  EXPECT_EQ(listed, "b,c,");
  // The name "b" needs two bytes with its null.
  uint32_t tooSmall = 1;
  EXPECT_EQ(RegEnumValueA(key, 0, name, &tooSmall), ERROR_MORE_DATA);
  RegCloseKey(key);
}

}  // namespace
