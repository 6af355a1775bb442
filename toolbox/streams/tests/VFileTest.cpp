/*
 * Drives VFile, a path together with the handle it may hold, against real files, links and the
 * porting layer. Its state starts as not asked, becomes missing or existing once the disk is
 * consulted, and changes with opening, closing, renaming and deleting. Calls answer int16_t codes,
 * and failures from the system also leave details on the error stack of the object concerned.
 * Results are checked from outside with ReadFile, stat or std::filesystem, so that an object's own
 * view is not the only witness.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include "toolbox/streams/tests/FileFixture.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/StreamCodes.h"

namespace {

using VFileTest = FileFixture;

TEST_F(VFileTest, StatesFollowTheFileSystemAndTheOpenings) {
  VFile file = File("data.bin");
  EXPECT_EQ(file.GetState(), kPathNotAsked);
  // Exists is what asks the disk; constructing the object does not. The answer is kept as the
  // state, which therefore turns from not asked to missing.
  EXPECT_FALSE(file.Exists());
  EXPECT_EQ(file.GetState(), kPathMissing);
  EXPECT_EQ(file.OpenFile(kFileOpenRead, 0), kStreamNoData);
  EXPECT_EQ(file.CreateFile(false), 0);
  EXPECT_EQ(file.GetState(), kPathOpenReadWrite);
  EXPECT_EQ(file.OpenFile(kFileOpenRead, 0), kStreamAlreadyOpen);
  // Overwriting is allowed by the argument, but not while this object has the file open.
  EXPECT_EQ(file.CreateFile(true), kFileExistsOrBusy);
  EXPECT_EQ(file.CloseFile(true), 0);
  EXPECT_EQ(file.GetState(), kPathExists);
  // The argument decides whether closing a file that is not open is an error: true answers
  // kStreamNotOpen, false lets it pass. That is why the tests tidy up with false.
  EXPECT_EQ(file.CloseFile(true), kStreamNotOpen);
  EXPECT_EQ(file.CloseFile(false), 0);
  EXPECT_EQ(file.OpenFile(kFileOpenWrite, 0), 0);
  EXPECT_EQ(file.GetState(), kPathOpenWrite);
  file.CloseFile(false);
  EXPECT_EQ(file.OpenFile(9, 0), kFileBadOpenMode);
  EXPECT_EQ(file.GetState(), kPathExists) << "a failed open leaves the state";

  // The path is there but leads to a folder. For a VFile this is neither a file nor a missing
  // path, and Exists says no.
  VFile folderAsFile(Text(temp.Path()), 0, 0, 0);
  EXPECT_TRUE(folderAsFile.IsOtherKind());
  EXPECT_FALSE(folderAsFile.Exists());
}

TEST_F(VFileTest, ReadsWritesAndPositions) {
  VFile file = File("data.bin");
  ASSERT_EQ(file.CreateFile(false), 0);
  EXPECT_EQ(file.Write("0123456789", 10), 0);
  EXPECT_EQ(file.GetPos(), 10);
  // Two bytes written at 2 leave the position at 4, which the cut below must not change. The
  // contents go from "01ab456789" to "01ab4567".
  EXPECT_EQ(file.WriteAt("ab", 2, 2), 0);
  EXPECT_EQ(file.GetFileSize(0), 10);
  EXPECT_EQ(file.SetEndOfFile(8), 0);
  EXPECT_EQ(file.GetPos(), 4) << "cutting keeps the position";
  EXPECT_EQ(file.CloseFile(false), 0);
  EXPECT_EQ(ReadFile("data.bin"), "01ab4567");

  ASSERT_EQ(file.OpenFile(kFileOpenRead, 0), 0);
  char buffer[100];
  int32_t count = 100;
  // Only the bytes at 6 and 7 remain, so the position ends at 8. The relative move of -4 then
  // leads to 4, where "45" stands.
  EXPECT_EQ(file.ReadAt(buffer, &count, 6), kStreamEndOfData);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::string(buffer, 2), "67");
  EXPECT_EQ(file.MovePos(-4), 0);
  count = 2;
  EXPECT_EQ(file.Read(buffer, &count), 0);
  EXPECT_EQ(std::string(buffer, 2), "45");
  EXPECT_EQ(file.Write("x", 1), kStreamFileReadOnly);
  EXPECT_EQ(file.SetEndOfFile(0), kStreamFileReadOnly);
  // The argument selects the fork: 0 is the data, 1 the resources, whose size is answered as 0.
  EXPECT_EQ(file.GetFileSize(1), 0) << "there is no resource fork";
  file.CloseFile(false);
  // Without a handle the position is -1, which no open file can have, instead of an error code.
  EXPECT_EQ(file.GetPos(), -1);
  count = 1;
  EXPECT_EQ(file.Read(buffer, &count), kStreamNotOpen);
  EXPECT_EQ(file.Flush(), kStreamNotOpen);
}

TEST_F(VFileTest, ReadingAHundredBytesWithFortyLeftAnswersTheEndAndForty) {
  WriteFile("forty", std::string(40, 'x'));
  VFile file = File("forty");
  ASSERT_EQ(file.OpenFile(kFileOpenRead, 0), 0);
  char buffer[100];
  // Holds the wanted number on the way in and the delivered number on the way out. A caller that
  // drops the buffer on any nonzero answer would lose the last 40 bytes.
  int32_t count = 100;
  EXPECT_EQ(file.Read(buffer, &count), kStreamEndOfData);
  EXPECT_EQ(count, 40);
}

TEST_F(VFileTest, OpeningInAnyModeTakesTheFirstModeTheSharingAllows) {
  WriteFile("shared", "x");
  VFile writer = File("shared");
  ASSERT_EQ(writer.OpenFile(kFileOpenShared, 0), 0);
  // Two objects on one path hold separate handles, and the sharing rules are settled between those
  // handles.
  VFile second = File("shared");
  EXPECT_EQ(second.OpenFile(kFileOpenAnyMode, 0), 0);
  EXPECT_EQ(second.GetState(), kPathOpenShared);
  second.CloseFile(false);
  writer.CloseFile(false);

  ASSERT_EQ(writer.OpenFile(kFileOpenWrite, 0), 0);  // others may only read
  VFile reader = File("shared");
  EXPECT_EQ(reader.OpenFile(kFileOpenRead, 0), kFileSystemError) << "a reader refusing writers meets the writer";
  EXPECT_EQ(reader.OpenFile(kFileOpenAnyMode, 0), kStreamCannotOpenFile);
  // Two failed calls leave five entries: opening in any mode records the failures of the modes it
  // tries, not just one for the whole call.
  EXPECT_EQ(reader.GetErrorStack().GetCount(), 5);
  writer.CloseFile(false);

  // The superuser may write to the file whatever its permission bits say, so the fall back to
  // reading shows only for other users.
  if (geteuid() != 0) {
    WriteFile("readonly", "r");
    chmod(Path("readonly").c_str(), 0444);
    VFile locked = File("readonly");
    EXPECT_EQ(locked.OpenFile(kFileOpenAnyMode, 0), 0);
    EXPECT_EQ(locked.GetState(), kPathOpenRead);
  }
}

TEST_F(VFileTest, SystemFailuresLeaveTheirDetailsOnTheErrorStack) {
  WriteFile("held", "h");
  VFile holder = File("held");
  ASSERT_EQ(holder.OpenFile(kFileOpenReadWrite, 0), 0);
  VFile file = File("held");
  // The holder's handle refuses to share, so the conflict appears at this opening, although the
  // file exists and its permissions would do.
  EXPECT_EQ(file.OpenFile(kFileOpenShared, 0), kFileSystemError);
  ASSERT_EQ(file.GetErrorStack().GetCount(), 1);
  const VFileError* error = file.GetErrorStack().GetLast();
  // The entry keeps the system's own number beside the code the call answered. The code alone does
  // not say that the file was busy.
  EXPECT_EQ(error->GetSystemCode(), EBUSY);
  EXPECT_EQ(error->Code(), kFileSystemError);
  EXPECT_EQ(Utf8(error->GetPath()), Path("held"));
  EXPECT_GT(error->GetMessage().GetLength(), 0);
  // Each object has its own stack, so the failure of one leaves the other's untouched.
  EXPECT_EQ(holder.GetErrorStack().GetCount(), 0);
}

TEST_F(VFileTest, DeletingAndRenaming) {
  WriteFile("old.dat", "o");
  VFile file(Text(Path("old.dat")), TbFourCC("????"), 0, 0);
  EXPECT_EQ(file.Rename(Text("sub/new.dat")), kFileNameHasSeparator);
  // The backslash is refused like the slash, though the file system here would accept it within a
  // name.
  EXPECT_EQ(file.Rename(Text("sub\\new.dat")), kFileNameHasSeparator);
  EXPECT_EQ(ReadFile("old.dat"), "o") << "a refused rename changes nothing";
  ASSERT_EQ(file.Rename(Text("new.dat")), 0);
  // The object follows the file to its new name and stays in the same folder. What it knew about
  // the old path no longer holds, so the disk has to be asked again.
  EXPECT_EQ(file.GetState(), kPathNotAsked);
  VText text;
  file.GetPathText(text);
  EXPECT_EQ(Utf8(text), Path("new.dat"));
  EXPECT_EQ(ReadFile("new.dat"), "o");
  ASSERT_EQ(file.OpenFile(kFileOpenRead, 0), 0);
  // Deleting and renaming both need the file closed first, even when it is this same object that
  // has it open.
  EXPECT_EQ(file.DeleteFile(), kStreamAlreadyOpen);
  EXPECT_EQ(file.Rename(Text("x")), kStreamAlreadyOpen);
  file.CloseFile(false);
  EXPECT_EQ(file.DeleteFile(), 0);
  EXPECT_FALSE(file.Exists());
  // The object remains usable after its file is gone and answers as for a path that never held
  // one.
  EXPECT_EQ(file.DeleteFile(), kStreamNoData);
  EXPECT_EQ(file.Rename(Text("y")), kStreamNoData);
}

TEST_F(VFileTest, NamesAreMatchedWithoutRegardToCase) {
  WriteFile("Report.TXT", "r");
  VFile file(Text(Path("report.txt")), 0, 0, 0);
  EXPECT_TRUE(file.Exists());
  ASSERT_EQ(file.OpenFile(kFileOpenRead, 0), 0);
  char c = 0;
  int32_t count = 1;
  EXPECT_EQ(file.Read(&c, &count), 0);
  EXPECT_EQ(c, 'r');
}

// Finding a file that stored data names goes without regard to case; creating, replacing and
// deleting act on the exact name, so that a file whose name differs only by case is never touched.
TEST_F(VFileTest, CreatingReplacingAndDeletingTakeTheExactName) {
  // The test needs a file system that keeps names differing by case apart, since both spellings
  // live side by side in one folder.
  WriteFile("readme.txt", "lower");
  // The rows run in order and build on one another: the second create meets the file of the first,
  // the replacement fills it, and the last row removes it. Reordering them changes the answers.
  struct Case {
    const char* what;
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    int16_t (*act)(VFile& file);
    int16_t answer;
    const char* upper;  // what README.txt holds after, or null when it is not there
  };
  const Case kCases[] = {
      {"a create beside the twin", "README.txt", [](VFile& f) { return f.CreateFile(false); }, 0, ""},
      {"a second create", "README.txt", [](VFile& f) { return f.CreateFile(false); }, kFileExistsOrBusy, ""},
      {"a replacement", "README.txt",
       [](VFile& f) {
         // CreateFile leaves the file open at its start, so the write can follow at once. A failed
         // create is answered as it is, without writing.
         const int16_t created = f.CreateFile(true);
         return created != 0 ? created : f.Write("upper", 5);
       },
       0, "upper"},
      {"a delete of a third case", "ReadMe.txt", [](VFile& f) { return f.DeleteFile(); }, kStreamNoData, "upper"},
      {"a delete of its own", "README.txt", [](VFile& f) { return f.DeleteFile(); }, 0, nullptr},
  };
  for (const Case& c : kCases) {
    // A new object for each row, so that no state or handle carries over from the row before.
    VFile file = File(c.name);
    EXPECT_EQ(c.act(file), c.answer) << c.what;
    // Closed before the file is read back; false lets the rows pass that left nothing open.
    file.CloseFile(false);
    EXPECT_EQ(ReadFile("readme.txt"), "lower") << c.what << " touched the file of the other case";
    EXPECT_EQ(std::filesystem::exists(Path("README.txt")), c.upper != nullptr) << c.what;
    if (c.upper) EXPECT_EQ(ReadFile("README.txt"), c.upper) << c.what;
  }
  WriteFile("other.txt", "o");
  VFile other = File("other.txt");
  EXPECT_EQ(other.Rename(Text("README.TXT")), 0) << "a name that differs only by case is free";
  EXPECT_EQ(ReadFile("readme.txt"), "lower");

  ASSERT_EQ(mkdir(Path("Docs").c_str(), 0777), 0);
  VFolder lower = Folder("docs");
  EXPECT_EQ(lower.Create(false), 0) << "a folder beside the one of the other case";
  EXPECT_TRUE(std::filesystem::is_directory(Path("docs")));
  EXPECT_EQ(lower.Delete(), 0);
  // "Docs" is still there and a search without regard to case would find it. Deleting takes the
  // spelling as given, so there is nothing to delete.
  EXPECT_EQ(Folder("DOCS").Delete(), kStreamNoData);
  EXPECT_TRUE(std::filesystem::is_directory(Path("Docs")));
}

// A link whose end is missing holds no file: opening it for writing answers that the file is not
// there, as for a missing file.
TEST_F(VFileTest, WritingThroughALinkThatLeadsNowhereAnswers208) {
  ASSERT_EQ(symlink(Path("gone/target").c_str(), Path("dangling").c_str()), 0);
  // The three modes that write; an opening that created what it did not find would be noticed
  // here.
  for (int16_t mode : {kFileOpenWrite, kFileOpenReadWrite, kFileOpenShared}) {
    VFile file = File("dangling");
    EXPECT_EQ(file.OpenFile(mode, 0), kStreamNoData) << "mode " << mode;
    ASSERT_GE(file.GetErrorStack().GetCount(), 1) << "mode " << mode;
    // The call answers the general code for a missing file, and the system's reason is still kept.
    EXPECT_EQ(file.GetErrorStack().GetLast()->GetSystemCode(), ENOENT);
  }
  EXPECT_FALSE(std::filesystem::exists(Path("gone"))) << "nothing made at the link's end";
}

// A file of 2 to 4 GB: its whole size in 64 bits, and -1 rather than a size cut to 32 bits,
// whether the file is open or not.
TEST_F(VFileTest, ASizeBeyond32BitsIsNeverCut) {
  constexpr int64_t kSize = 3'000'000'000;
  WriteFile("sparse", "");
  // Lengthening by truncate gives the size without writing the bytes. 3000000000 lies above
  // 2147483647, the highest int32_t, and cut to 32 bits it would turn into -1294967296.
  ASSERT_EQ(truncate(Path("sparse").c_str(), off_t(kSize)), 0);
  VFile file = File("sparse");
  EXPECT_EQ(file.GetFileSize64(0), kSize);
  EXPECT_EQ(file.GetFileSize(0), -1);
  ASSERT_EQ(file.OpenFile(kFileOpenRead, 0), 0);
  EXPECT_EQ(file.GetFileSize64(0), kSize) << "open";
  EXPECT_EQ(file.GetFileSize(0), -1) << "open";
}

TEST_F(VFileTest, ARelativePathOfTheCurrentFolderBecomesItsFullName) {
  WriteFile("here.txt", "h");
  VFolder folder(Text(temp.Path()));
  ASSERT_EQ(folder.MakeCurrentSavingPrevious(), 0);
  VFile file(Text("HERE.txt"), 0, 0, 0);
  // Kept in a variable so that the previous folder is restored before anything is checked. The
  // current folder belongs to the whole process, and later tests would otherwise start in this
  // one.
  const bool exists = file.Exists();
  folder.RestorePrevious();
  EXPECT_TRUE(exists);
  VText text;
  file.GetPathText(text);
  char real[4096];
  // The expected path is resolved as well, because the temporary folder may itself be reached
  // through a link.
  ASSERT_NE(realpath(temp.Path().c_str(), real), nullptr);
  // The stored path has become absolute and has taken the spelling on the disk, "here.txt" for
  // "HERE.txt". It holds even though the current folder has changed back since.
  EXPECT_EQ(Utf8(text), std::string(real) + "/here.txt");
  VFile missing(Text("nowhere.txt"), 0, 0, 0);
  EXPECT_FALSE(missing.Exists());
}

TEST_F(VFileTest, AnEmptyResourceFileOpensThroughThePortingLayer) {
  VFile file = File("Empty.RSR", TbFourCC("????"));
  // The first argument allows overwriting, the second leaves the file open afterwards. With both
  // false the file is made and closed, as the state shows.
  ASSERT_EQ(file.CreateResourceFile(false, false), 0);
  EXPECT_EQ(file.GetState(), kPathExists);
  const std::string bytes = ReadFile("Empty.RSR");
  ASSERT_EQ(bytes.size(), size_t(kEmptyResourceFileSize));
  // The length is given because the bytes contain zeros; a string made from the literal alone
  // would end at the first one.
  EXPECT_EQ(bytes.substr(0, 16), std::string("\0\0\1\0\0\0\1\0\0\0\0\0\0\0\0\x1e", 16));
  EXPECT_EQ(bytes.substr(256, 16), bytes.substr(0, 16));
  EXPECT_EQ(bytes.substr(280, 8), std::string("\0\x1c\0\x1e\xff\xff\0\0", 8));
  EXPECT_EQ(file.CreateResourceFile(false, false), kFileExistsOrBusy);

  TbFileSpec spec;
  ASSERT_EQ(file.GetFileSpec(&spec), 0);
  // Opening a resource file can change which one is current, so the earlier one is noted and put
  // back after closing.
  const int16_t saved = TbCurResFile();
  const int16_t refNum = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  ASSERT_GT(refNum, 0) << TbResError();
  EXPECT_EQ(TbCount1Types(), 0);
  TbCloseResFile(refNum);
  TbUseResFile(saved);

  // With overwrite the file is made again, even when it holds something else.
  WriteFile("Empty.RSR", "garbage");
  EXPECT_EQ(file.CreateResourceFile(true, true), 0);
  EXPECT_EQ(file.GetState(), kPathOpenReadWrite);
  EXPECT_EQ(file.GetFileSize(0), kEmptyResourceFileSize);
  file.CloseFile(false);
}

TEST_F(VFileTest, AFileThePortingLayerOpenedCanBeAttachedAndDetached) {
  WriteFile("attached", "abc");
  TbFileSpec spec;
  ASSERT_EQ(TbPathToFileSpec(Path("attached").c_str(), &spec), 0);
  int16_t refNum = 0;
  // The test opens this file itself and stays its owner; the VFile only borrows the reference
  // number until it is detached.
  ASSERT_EQ(TbOpenDataFork(&spec, kTbFsRdPerm, &refNum), 0);
  VFile file(spec, TbFourCC("????"), 0, 0);
  ASSERT_EQ(file.AttachOpenFile(refNum), 0);
  // The state follows the permission the file was opened with, here reading only.
  EXPECT_EQ(file.GetState(), kPathOpenRead);
  // An object that already holds a handle does not take another; the code for this case is
  // kStreamNotOpen.
  EXPECT_EQ(file.AttachOpenFile(refNum), kStreamNotOpen);
  char buffer[3];
  int32_t count = 3;
  EXPECT_EQ(file.Read(buffer, &count), 0);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_EQ(file.DetachHandle(), 0);
  EXPECT_EQ(file.DetachHandle(), kStreamNotOpen);
  EXPECT_EQ(file.GetState(), kPathExists);
  EXPECT_EQ(TbCloseFile(refNum), 0) << "detaching leaves the descriptor open for its owner";
}

TEST_F(VFileTest, ShortcutsResolveThroughChainsToTheirEnd) {
  WriteFile("target.txt", "t");
  ASSERT_EQ(symlink(Path("target.txt").c_str(), Path("second.lnk").c_str()), 0);
  // This link names its target relative to its own folder, while the one above uses a full path,
  // so the chain covers both forms.
  ASSERT_EQ(symlink("second.lnk", Path("first.lnk").c_str()), 0);
  VFile first = File("first.lnk");
  EXPECT_TRUE(first.IsShortcut());
  // The resolved path is a new object that belongs to the caller, hence the unique_ptr.
  std::unique_ptr<VPath> end(first.ResolveShortcut());
  ASSERT_NE(end, nullptr);
  VText text;
  end->GetFullPath(text);
  EXPECT_EQ(Utf8(text), Path("target.txt"));

  ASSERT_EQ(symlink(Path("gone.txt").c_str(), Path("dangling.lnk").c_str()), 0);
  VFile dangling = File("dangling.lnk");
  // The link itself is there, so Exists answers yes; only resolving it shows that its end is
  // missing, by a null pointer.
  EXPECT_TRUE(dangling.Exists());
  EXPECT_EQ(dangling.ResolveShortcut(), nullptr);

  WriteFile("plain.lnk", "not a link");
  VFile plain = File("plain.lnk");
  // The extension does not make a shortcut: an ordinary file with this name resolves to itself.
  std::unique_ptr<VPath> itself(plain.ResolveShortcut());
  ASSERT_NE(itself, nullptr);
  itself->GetFullPath(text);
  EXPECT_EQ(Utf8(text), Path("plain.lnk"));

  ASSERT_EQ(symlink(temp.Path().c_str(), Path("folder.lnk").c_str()), 0);
  VFile toFolder(Text(Path("folder.lnk")), TbFourCC("????"), 0, 0);
  EXPECT_FALSE(toFolder.IsShortcut()) << "a link to a folder is the folder";

  VFile made = File("made.lnk");
  VFile target = File("target.txt");
  EXPECT_EQ(made.CreateShortcut(target), 0);
  std::unique_ptr<VPath> madeEnd(made.ResolveShortcut());
  ASSERT_NE(madeEnd, nullptr);
  EXPECT_FALSE(madeEnd->IsFolder());
  EXPECT_TRUE(made.Exists());
  // Making a shortcut does not replace what already has the name, not even an equal link.
  EXPECT_EQ(made.CreateShortcut(target), kFileExistsOrBusy);
}

TEST_F(VFileTest, CopiesGoThroughTheFilesAndKeepTheBytes) {
  std::string bytes(70000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
  WriteFile("source.bin", bytes);
  VFile source(Text(Path("source.bin")), TbFourCC("????"), 0, 0);
  VFile copy(Text(Path("copy.bin")), TbFourCC("????"), 0, 0);
  EXPECT_EQ(source.CopyTo(copy, false, false), 0);
  EXPECT_EQ(ReadFile("copy.bin"), bytes);
  // The first copy left the file there, and false forbids overwriting it.
  EXPECT_EQ(source.CopyTo(copy, false, false), kFileExistsOrBusy);
  EXPECT_EQ(source.CopyToPath(Text(Path("other.bin")), false, false), 0);
  EXPECT_EQ(ReadFile("other.bin"), bytes);
  VFile third(Text(Path("third.bin")), TbFourCC("????"), 0, 0);
  // The same copy seen from the target's side; the object it is called on receives the bytes.
  EXPECT_EQ(third.CopyFrom(source, false), 0);
  EXPECT_EQ(ReadFile("third.bin"), bytes);
  VFile missing = File("missing.bin");
  EXPECT_EQ(missing.CopyToPath(Text(Path("nothing.bin")), false, false), kStreamNoData);
}

TEST_F(VFileTest, DatesAccessAndTheCopyOfAnOpenFile) {
  WriteFile("dated", "d");
  VFile file = File("dated");
  DateRec date{};
  // Starts outside the valid range, so a time that was not filled in fails the check below. Valid
  // values are the seconds of a day, 0 to 86399.
  int32_t time = -1;
  const int64_t stamp = file.GetModificationDate(&date, &time);
  EXPECT_GT(stamp, 116444736000000000LL);
  EXPECT_GE(date.year, 2020);
  EXPECT_GE(time, 0);
  EXPECT_LT(time, 86400);
  // Both places for the parts may be null when only the stamp is wanted.
  EXPECT_GT(file.GetCreationDate(nullptr, nullptr), 0);
  EXPECT_EQ(file.GetDate(kPathDateModified, &date, &time), 0);

  chmod(Path("dated").c_str(), 0444);
  // Of 0444 only the owner's digit changes, 4 to 6; group and others stay at reading.
  EXPECT_EQ(file.GrantAllAccess(), 0);
  struct stat info;
  stat(Path("dated").c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0644u) << "only the owner gains rights";
  EXPECT_TRUE(file.IsWritableByUser());
  EXPECT_FALSE(File("none").IsWritableByUser());

  ASSERT_EQ(file.OpenFile(kFileOpenRead, 0), 0);
  // The copy takes over the path but not the handle and opens one of its own. With a shared
  // handle, closing one object would close the file under the other.
  VFile copy(file);
  EXPECT_EQ(copy.GetState(), kPathExists) << "a copy holds no handle";
  EXPECT_EQ(copy.OpenFile(kFileOpenRead, 0), 0);
}

TEST_F(VFileTest, ParentsAndTheFileSpecOfAFile) {
  VFile file = File("sub.txt");
  std::unique_ptr<VFolder> parent(file.GetParentFolder());
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(Utf8(parent->GetPathString()), temp.Path() + "/");
  VFile rootFile(Text("/etc"), TbFourCC("????"), 0, 0);
  std::unique_ptr<VFolder> root(rootFile.GetParentFolder());
  ASSERT_NE(root, nullptr);
  // The root is a single slash; the separator that ends other folder paths is not added a second
  // time.
  EXPECT_EQ(Utf8(root->GetPathString()), "/");
  VFile bare(Text("bare"), 0, 0, 0);
  // A name without any folder part has no parent to give, so the answer is a null pointer.
  EXPECT_EQ(bare.GetParentFolder(), nullptr);
}

}  // namespace
