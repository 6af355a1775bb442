/*
 * Checks how the shell finds or creates its folders, whether a counted path yields its own base
 * folder or the program's, and how a resource is stored for the current user. The folder tests
 * steer the lookup by pointing environment variables at temporary folders and compare normalized
 * paths. Those variables belong to the whole process, so the old values are read first and put
 * back at the end. The resource test likewise switches the current pseudo resource file and
 * returns to the previous one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/shell/ApplicationFolders.h"
#include "platform/host/HostProgramFolder.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

// Goes through a VText to get UTF-8 bytes in a local buffer; the return copies them into the
// string, so nothing refers to the buffer afterwards.
std::string PathOf(VPath& path) {
  VText text;
  path.GetFullPath(text);
  char bytes[4096];
  text.ToCString(bytes, sizeof bytes, kCharSetUtf8);
  return bytes;
}

// The user's data folder of the program follows XDG_DATA_HOME, else HOME; it is made only when asked.
TEST(ApplicationFolders, TheDataFolderIsQ9InTheUsersDataHome) {
  TempFolder home;
  const char* savedData = std::getenv("XDG_DATA_HOME");
  // A copy is needed because a later setenv may invalidate the text getenv returned; the pointer
  // itself is then only tested for null, which tells an unset variable from an empty one.
  const std::string saved = savedData ? savedData : "";
  struct Case {
    const char* dataHome;  // null: unset, so HOME decides
    std::string expected;
  };
  const Case kCases[] = {{"data", home / "data/q9"}, {nullptr, home / ".local/share/q9"}};
  const char* savedHome = std::getenv("HOME");
  const std::string oldHome = savedHome ? savedHome : "";
  // HOME is set for both cases, so the first also shows that XDG_DATA_HOME wins over it.
  setenv("HOME", home.Path().c_str(), 1);
  for (const Case& c : kCases) {
    if (c.dataHome) setenv("XDG_DATA_HOME", (home / c.dataHome).c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    // This call has to come before the creating one, which would leave a folder for it to find.
    EXPECT_EQ(GetApplicationFolder(kApplicationDataFolder, 0), nullptr) << c.expected << ": not made without the flag";
    std::unique_ptr<VPath> made(GetApplicationFolder(kApplicationDataFolder, 1));
    ASSERT_NE(made, nullptr) << c.expected;
    EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.expected;
    // Adding a slash and normalizing makes the comparison ignore whether the path already ended in
    // one: "x/q9" and "x/q9/" both become "x/q9/".
    EXPECT_EQ(std::filesystem::path(PathOf(*made) + "/").lexically_normal(), std::filesystem::path(c.expected + "/"))
        << c.expected;
  }
  setenv("HOME", oldHome.c_str(), 1);
  if (savedData) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

// A subfolder is found by its name in any case, made only when asked; the parent is taken over.
TEST(ApplicationFolders, ASubfolderIsFoundOrMadeInItsParent) {
  TempFolder home;
  std::filesystem::create_directory(home / "Cache");
  // Builds a new folder object for each call, since GetSubfolder takes its parent over and one
  // object could not serve two cases.
  auto parent = [&] {
    VText text;
    text.FromCString((home.Path() + "/").c_str(), kCharSetUtf8);
    return new VFolder(text);
  };
  struct Case {
    const char* name;
    int16_t create;
    bool found;
  };
  // The order matters: "Plugins" must be looked up without the flag before the next row makes it.
  // An empty name gives null even with the flag set.
  for (const Case& c : {Case{"Cache", 0, true}, Case{"cache", 0, true}, Case{"Plugins", 0, false},
                        Case{"Plugins", 1, true}, Case{"", 1, false}}) {
    std::unique_ptr<VPath> sub(GetSubfolder(parent(), c.name, c.create));
    EXPECT_EQ(sub != nullptr, c.found) << c.name << " " << c.create;
  }
  EXPECT_TRUE(std::filesystem::is_directory(home / "Plugins"));
  EXPECT_EQ(GetSubfolder(nullptr, "Cache", 1), nullptr) << "no parent";
  TempFolder gone;
  VText text;
  text.FromCString((gone.Path() + "/missing/").c_str(), kCharSetUtf8);
  EXPECT_EQ(GetSubfolder(new VFolder(text), "Cache", 0), nullptr) << "a parent that is not there";
}

TEST(ApplicationFolders, EachKindIsItsFolderMadeOnlyWhenAsked) {
  TempFolder home;
  const char* savedData = std::getenv("XDG_DATA_HOME");
  const std::string saved = savedData ? savedData : "";
  setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
  const std::string program = HostGetProgramFolder();
  struct Case {
    int16_t kind;
    std::string expected;  // empty: no such folder
    bool made;             // made by the flag
  };
  const Case kCases[] = {
      {kApplicationProgramFolder, program, false},
      {kApplicationNetworkFolder, home / "q9/Network/", true},
      {kApplicationDataSubfolder, "", false},
      {kApplicationClientUpgradeFolder, "", false},
      {kApplicationComponentsFolder, program + "Q9 Extensions/Components/", true},
  };
  for (const Case& c : kCases) {
    // The flag is passed only for the kinds marked as made, so the program folder must be found
    // without it.
    std::unique_ptr<VPath> folder(GetApplicationFolder(c.kind, c.made ? 1 : 0));
    if (c.expected.empty()) {
      EXPECT_EQ(folder, nullptr) << c.kind;
      continue;
    }
    ASSERT_NE(folder, nullptr) << c.kind;
    EXPECT_EQ(std::filesystem::path(PathOf(*folder) + "/").lexically_normal(), std::filesystem::path(c.expected).lexically_normal())
        << c.kind;
  }
  // The components folder lies beside the program, outside the temporary folder, so it is removed
  // by hand. Only the Components directory goes, and it must be empty, as remove throws otherwise.
  std::filesystem::remove(program + "Q9 Extensions/Components");
  if (savedData) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

}  // namespace

TEST(ApplicationFolders, APathIsFullWhenAColonFollowsItsFirstCharacter) {
  struct Case {
    const char* path;
    bool full;
  };
  // The count byte stands in a literal of its own because a hex escape takes in every hex digit
  // after it: the D of "Doc" would become part of the number.
  const Case kCases[] = {{"\x0E" "Disk:Folder:Doc", true}, {"\x07" "Doc.txt", false}, {"\x05" ":Doc1", false},
                         {"\x00", false}};
  TbFileSpec program{};
  ASSERT_EQ(TbPathToFileSpec(HostGetProgramFolder().c_str(), &program), 0);
  for (const Case& c : kCases) {
    // Starting at -1 means the zeros expected for a full path have to be written by the call.
    int16_t volume = -1;
    int32_t folder = -1;
    GetPathBaseFolder(reinterpret_cast<const unsigned char*>(c.path), &volume, &folder);
    // Skipping the count byte makes the rest printable; for the empty path this reaches the
    // literal's own terminator and prints nothing.
    EXPECT_EQ(volume, c.full ? 0 : program.vRefNum) << c.path + 1;
    EXPECT_EQ(folder, c.full ? 0 : program.parID) << c.path + 1;
  }
}

TEST(ApplicationFolders, AUserResourceIsMadeThenChangedInTheStructure) {
  TempFolder folder;
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec((folder / "users.q9b").c_str(), &spec);
  const int16_t previous = CurPseudoResFile();
  const int16_t file = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  ASSERT_GT(file, 0);
  // The user resource calls below name no file, so they rely on this one being current.
  UsePseudoResFile(file);
  constexpr TbTypeCode kType = TbFourCC("lXYZ");
  EXPECT_EQ(GetUserResource(kType), nullptr);
  const uint8_t first[8] = {1, 2, 3, 4, 5, 6, 7, 8}, second[8] = {8, 7, 6, 5, 4, 3, 2, 1};
  SetUserResourceValue(kType, first);
  TbHandle h = GetUserResource(kType);
  ASSERT_NE(h, nullptr) << "made, numbered 1 without a current user";
  EXPECT_EQ(TbGetHandleSize(h), 8);
  EXPECT_EQ(std::memcmp(*h, first, 8), 0);
  // The second value has the same size but other bytes, so the comparison below tells a changed
  // resource from one left as it was.
  SetUserResourceValue(kType, second);
  h = GetUserResource(kType);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(std::memcmp(*h, second, 8), 0);
  ClosePseudoResFile(file, true);
  UsePseudoResFile(previous);
}
