/*
 * Checks VFolder against real directories: making, deleting, renaming, entering and showing them.
 * A folder object holds a path, which GetPathString gives with a closing slash, and a state that
 * follows what its own calls did. Functions that answer a folder by pointer hand over a new object
 * or null, and the tests keep it in a unique_ptr. The current directory and the environment
 * variables belong to the whole process, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "toolbox/streams/tests/FileFixture.h"
#include "platform/porting/TbFiles.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/StreamCodes.h"

namespace {

using VFolderTest = FileFixture;

TEST_F(VFolderTest, CreatingAndDeletingFolders) {
  VFolder folder = Folder("made");
  EXPECT_EQ(Utf8(folder.GetPathString()), Path("made") + "/");
  // The object exists without its directory, and deleting before creating answers that there is
  // nothing.
  EXPECT_EQ(folder.Delete(), kStreamNoData);
  EXPECT_EQ(folder.Create(false), 0);
  EXPECT_EQ(folder.GetState(), kPathExists);
  EXPECT_EQ(folder.Create(false), kFileExistsOrBusy);
  EXPECT_TRUE(folder.IsEmpty());
  WriteFile("made/.hidden", "h");
  EXPECT_FALSE(folder.IsEmpty()) << "a hidden file is something";
  EXPECT_EQ(folder.Delete(), kFileFolderNotEmpty);
  // Delete takes only an empty folder, while DeleteTree removes the contents first. False lets the
  // folder itself go too; true would keep it, emptied.
  EXPECT_EQ(folder.DeleteTree(false), 0);
  EXPECT_EQ(folder.GetState(), kPathMissing);
  EXPECT_FALSE(Folder("made").Exists());
  EXPECT_EQ(folder.DeleteTree(false), kStreamNoData);

  WriteFile("file", "f");
  VFolder notAFolder = Folder("file");
  EXPECT_TRUE(notAFolder.IsOtherKind());
}

// A new folder only: a taken name is told apart from a folder that cannot be made at all, and the
// folder gets the access bits asked for.
TEST_F(VFolderTest, MakingAFolderTellsATakenNameFromAnImpossibleOne) {
  WriteFile("file", "f");
  struct Case {
    const char* name;
    int16_t expected;
  };
  // The rows depend on their order, as the second finds the folder the first one made. The last
  // fails because its parent is missing and MakeFolder does not make parents.
  const Case kCases[] = {{"new", 0}, {"new", kFileExistsOrBusy}, {"file", kFileExistsOrBusy},
                         {"missing/new", kFileCannotCreateFolder}};
  for (const Case& c : kCases) EXPECT_EQ(Folder(c.name).MakeFolder(0700), c.expected) << c.name;
  struct stat info {};
  ASSERT_EQ(stat(Path("new").c_str(), &info), 0);
  // A common umask such as 022 takes nothing away from 0700, so the bits can be compared exactly.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  VFolder made = Folder("made");
  EXPECT_EQ(made.MakeFolder(0700), 0);
  EXPECT_EQ(made.GetState(), kPathExists);
}

TEST_F(VFolderTest, DeletingContentsRemovesLinksWithoutFollowingThem) {
  VFolder keep = Folder("keep");
  ASSERT_EQ(keep.Create(false), 0);
  WriteFile("keep/precious", "p");
  VFolder tree = Folder("tree");
  ASSERT_EQ(tree.Create(false), 0);
  ASSERT_EQ(mkdir(Path("tree/sub").c_str(), 0777), 0);
  WriteFile("tree/sub/leaf", "l");
  WriteFile("tree/top", "t");
  // The link leads out of the tree. A deletion that followed it would empty "keep", so the file in
  // there shows whether the link alone was removed.
  ASSERT_EQ(symlink(Path("keep").c_str(), Path("tree/link").c_str()), 0);
  EXPECT_EQ(tree.DeleteContents(false), kFileFolderNotEmpty) << "not recursive: a full subfolder stops it";
  // Recursive, and the top folder is kept: the object can still be asked whether it is empty.
  EXPECT_EQ(tree.DeleteTree(true), 0);
  EXPECT_TRUE(tree.IsEmpty());
  EXPECT_EQ(ReadFile("keep/precious"), "p");
}

TEST_F(VFolderTest, RenamingTheCurrentFolderAndFolderIds) {
  VFolder folder = Folder("old");
  ASSERT_EQ(folder.Create(false), 0);
  EXPECT_EQ(folder.Rename(Text("a/b")), kFileNameHasSeparator);
  ASSERT_EQ(folder.Rename(Text("new")), 0);
  EXPECT_EQ(Utf8(folder.GetPathString()), Path("new") + "/");
  EXPECT_TRUE(Folder("new").Exists());

  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(folder.MakeCurrentSavingPrevious(), 0);
  // Asked from the system anew, to show that the process has really moved and not just the
  // object's record of it.
  std::unique_ptr<VFolder> current(NewCurrentFolder());
  ASSERT_NE(current, nullptr);
  VText full;
  folder.GetFullPath(full);
  EXPECT_EQ(Utf8(current->GetPathString()), Utf8(full) + "/");
  VFolder here;
  here.SetToCurrentDirectory();
  EXPECT_EQ(Utf8(here.GetPathString()), Utf8(full) + "/");
  EXPECT_EQ(folder.RestorePrevious(), 0);
  char after[4096];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(before, after);
  // Only one previous folder is remembered and the first restore used it up, so a second has
  // nowhere to return to.
  EXPECT_EQ(folder.RestorePrevious(), kFileSystemError);
  EXPECT_EQ(Folder("missing").MakeCurrent(), kFileSystemError);

  int32_t dirID = 0;
  int16_t volume = 0;
  EXPECT_EQ(folder.GetFolderIds(&dirID, &volume), 0);
  EXPECT_NE(dirID, 0);
  TbFileSpec spec;
  ASSERT_EQ(TbPathToFileSpec(Path("new").c_str(), &spec), 0);
  VFolder fromSpec(spec);
  EXPECT_EQ(Utf8(fromSpec.GetPathString()), Path("new") + "/");
}

TEST_F(VFolderTest, FolderPathsAreMadeFromTheRootDown) {
  // None of the three levels exists yet, so each has to be made before the one below it.
  std::unique_ptr<VFolder> deep(CreateFolderPath(Text(Path("x/y/z"))));
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(Utf8(deep->GetPathString()), Path("x/y/z") + "/");
  EXPECT_TRUE(Folder("x/y/z").Exists());
  WriteFile("x/file", "f");
  // A file stands where a folder is needed, so nothing can be made below it and the answer is
  // null.
  EXPECT_EQ(CreateFolderPath(Text(Path("x/file/more"))), nullptr);
  std::unique_ptr<VFolder> parent(deep->GetParentFolder());
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(Utf8(parent->GetPathString()), Path("x/y") + "/");
  VText name;
  deep->GetName(name);
  EXPECT_EQ(Utf8(name), "z");
}

TEST_F(VFolderTest, AFolderPathInWindowsFormIsMadeFromTheRootDownToo) {
  std::string windows = "C:" + Path("w/v/u");
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  std::unique_ptr<VFolder> deep(CreateFolderPath(Text(windows)));
  ASSERT_NE(deep, nullptr) << windows;
  EXPECT_EQ(Utf8(deep->GetPathString()), Path("w/v/u") + "/");
  EXPECT_TRUE(Folder("w/v/u").Exists());
}

TEST_F(VFolderTest, SpecialFoldersAndTheFileManager) {
  ::setenv("XDG_CONFIG_HOME", temp.Path().c_str(), 1);
  // The variable is read while the object is constructed, so it can be removed right afterwards.
  // The path is stored resolved, which is why realpath is applied to the expected one.
  VFolder data(SpecialFolder::kApplicationData);
  ::unsetenv("XDG_CONFIG_HOME");
  char real[4096];
  ASSERT_NE(realpath(temp.Path().c_str(), real), nullptr);
  EXPECT_EQ(Utf8(data.GetPathString()), std::string(real) + "/");

  ::setenv("Q9_FILE_MANAGER", "true", 1);
  WriteFile("shown", "s");
  VFolder folder(Text(temp.Path()));
  EXPECT_TRUE(folder.ShowInShell(true)) << "a folder with items shows its first item";
  VFile file(Text(Path("shown")), TbFourCC("????"), 0, 0);
  // With false, an existing file gets the same answer as the missing one below.
  EXPECT_FALSE(file.ShowInShell(false));
  VFile missing(Text(Path("missing")), 0, 0, 0);
  EXPECT_FALSE(missing.ShowInShell(false));
  ::unsetenv("Q9_FILE_MANAGER");
}

// The item's own folder is what the file manager is asked to show, a folder's as a file's.
TEST_F(VFolderTest, RevealingAnItemShowsTheFolderThatHoldsIt) {
  // Stands in for the file manager: a script that adds its first argument as one line to the file
  // "asked".
  WriteFile("manager", "#!/bin/sh\necho \"$1\" >> '" + Path("asked") + "'\n");
  // Without the right to execute, the script could not be started.
  std::filesystem::permissions(Path("manager"), std::filesystem::perms::owner_all);
  std::filesystem::create_directories(Path("inner/restored"));
  WriteFile("inner/file", "f");
  ::setenv("Q9_FILE_MANAGER", Path("manager").c_str(), 1);
  // The closing slash must not count as a level, or the folder itself would be shown instead of
  // "inner".
  VFolder restored(Text(Path("inner/restored") + "/"));
  EXPECT_TRUE(restored.RevealInShell());
  VFile file(Text(Path("inner/file")), TbFourCC("????"), 0, 0);
  EXPECT_TRUE(file.RevealInShell());
  VFile missing(Text(Path("missing")), 0, 0, 0);
  EXPECT_FALSE(missing.RevealInShell()) << "nothing to show";
  ::unsetenv("Q9_FILE_MANAGER");
  std::string asked;
  // RevealInShell may return before the script has written. The loop ends as soon as two lines are
  // there and gives up after 20 seconds, so a missing line fails the comparison instead of hanging
  // the test.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       std::chrono::steady_clock::now() < until && std::count(asked.begin(), asked.end(), '\n') < 2;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // polled: the manager runs on its own
    std::ifstream in(Path("asked"));
    asked.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Both lines are equal, so it does not matter which of the two scripts finishes first. The
  // missing file adds no third line.
  EXPECT_EQ(asked, Path("inner") + "\n" + Path("inner") + "\n");
}

}  // namespace
