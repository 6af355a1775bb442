/*
 * Runs the Macintosh-style file calls against real files in temporary folders and checks their
 * results, error codes and effects on disk. Most tests turn a path into a file spec with SpecOf,
 * which holds a folder ID and a name, and hand it to the calls that open, create or delete; reads
 * and writes then go through the reference number an open gives. PathOf and Name turn a spec back
 * into something to compare. The write fault and the default folder outlast a single call, so the
 * tests that set them also set them back.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/porting/TbAfpInfo.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbVolumes.h"
#include "platform/porting/TbWriteFaults.h"
#include "tests/TempFolder.h"

namespace {

// The stream is a temporary and closes at the end of the statement, so the bytes are in the file
// when the function returns.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The name is a Pascal string: its length in the first byte, the characters after it, no
// terminating null needed.
std::string Name(const TbFileSpec& spec) {
  return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
}

std::string PathOf(const TbFileSpec& spec) {
  char path[1024];
  EXPECT_EQ(TbFileSpecToPath(&spec, path, sizeof path), kTbNoErr);
  return path;
}

// A spec is useful even when the item does not exist: with kTbFnfErr it still holds the parent
// folder's ID and the name asked for, which is what creating the item needs. Callers that expect
// this pass the error in.
TbFileSpec SpecOf(const std::string& path, TbOSErr expected = kTbNoErr) {
  TbFileSpec spec{};
  EXPECT_EQ(TbPathToFileSpec(path.c_str(), &spec), expected) << path;
  return spec;
}

TEST(TbFiles, NamesMatchExactlyFirstThenWithoutRegardToCase) {
  TempFolder folder;
  // The two names differ only by case, so this needs a file system that keeps them as separate
  // files.
  WriteFile(folder / "Report.TXT", "a");
  WriteFile(folder / "report.txt", "b");
  struct Case {
    const char* asked;
    const char* found;
  };
  // "REPORT.txt" equals neither name exactly and both without regard to case, so the third case
  // also fixes which of the two is taken.
  const Case kCases[] = {{"report.txt", "report.txt"}, {"Report.TXT", "Report.TXT"}, {"REPORT.txt", "Report.TXT"}};
  for (const auto& c : kCases) {
    TbFileSpec spec = SpecOf(folder / c.asked);
    EXPECT_EQ(Name(spec), c.found) << c.asked;
    EXPECT_EQ(PathOf(spec), folder / c.found) << c.asked;
  }
  // The path is not shortened as text: "missing/.." would cancel out, but "missing" is looked up,
  // fails as a folder, and leaves the name empty.
  EXPECT_EQ(Name(SpecOf(folder.Path() + "/./missing/../REPORT.txt", kTbDirNFErr)), "");
  EXPECT_EQ(int32_t{SpecOf(folder / "x", kTbFnfErr).parID}, int32_t{SpecOf(folder / "report.txt").parID});
}

TEST(TbFiles, AMissingItemAndAMissingFolderAreToldApart) {
  TempFolder folder;
  TbFileSpec missing = SpecOf(folder / "absent.dat", kTbFnfErr);
  EXPECT_EQ(Name(missing), "absent.dat");
  EXPECT_EQ(PathOf(missing), folder / "absent.dat");
  SpecOf(folder / "nofolder/absent.dat", kTbDirNFErr);

  int16_t refNum = 0;
  // Opening does not create the file, even though the spec is complete.
  EXPECT_EQ(TbOpenDataFork(&missing, kTbFsRdPerm, &refNum), kTbFnfErr);
}

TEST(TbFiles, FolderIdsAreSharedByAFolderAndNamesAreMacRoman) {
  TempFolder folder;
  mkdir((folder / "Sub").c_str(), 0777);
  WriteFile(folder / "a", "");
  WriteFile(folder / "Caf\xC3\xA9", "");  // UTF-8 on disk
  WriteFile(folder / "Sub/b", "");
  TbFileSpec a = SpecOf(folder / "a");
  TbFileSpec cafe = SpecOf(folder / "caf\xC3\x89");  // upper-case E acute, found without regard to case
  TbFileSpec b = SpecOf(folder / "sub/b");
  EXPECT_EQ(a.vRefNum, kTbVolumeRefNum);
  EXPECT_EQ(int32_t{a.parID}, int32_t{cafe.parID});
  EXPECT_NE(int32_t{a.parID}, int32_t{b.parID});
  EXPECT_EQ(Name(cafe), "Caf\x8E");  // e acute in Mac Roman
  EXPECT_EQ(PathOf(cafe), folder / "Caf\xC3\xA9");

  TbFileSpec sub = SpecOf(folder / "Sub");
  // The literal is split because a hex escape takes in all the hex digits that follow: "\x01b"
  // would be the single character 0x1B.
  const unsigned char name[] = "\x01" "b";
  TbFileSpec viaFolder{};
  TbFileSpec folderOfB = SpecOf(folder / "Sub/.");
  EXPECT_EQ(Name(folderOfB), "Sub");
  ASSERT_EQ(TbMakeFileSpec(kTbVolumeRefNum, b.parID, name, &viaFolder), kTbNoErr);
  EXPECT_EQ(PathOf(viaFolder), folder / "Sub/b");
  // The parent ID names the folder an item lies in, so "Sub" shares it with its neighbour "a",
  // while "Sub/b" has a different one.
  EXPECT_EQ(int32_t{sub.parID}, int32_t{a.parID});
  EXPECT_EQ(int32_t{SpecOf("/").parID}, kTbRootParentID);
  EXPECT_EQ(int32_t{SpecOf("/tmp").parID}, kTbRootFolderID);
}

TEST(TbFiles, ReadsWritesAndPositionsKeepTheMacintoshRules) {
  TempFolder folder;
  TbFileSpec spec = SpecOf(folder / "data", kTbFnfErr);
  ASSERT_EQ(TbCreateFileSpec(&spec, 0, 0, 0), kTbNoErr);
  EXPECT_EQ(TbCreateFileSpec(&spec, 0, 0, 0), kTbDupFNErr);
  int16_t refNum = 0;
  ASSERT_EQ(TbOpenDataFork(&spec, kTbFsRdWrPerm, &refNum), kTbNoErr);

  // The count goes both ways: the bytes wanted on entry, the bytes moved on return. It has to be
  // set again before another call.
  int32_t count = 10;
  ASSERT_EQ(TbFSWrite(refNum, &count, "0123456789"), kTbNoErr);
  int32_t value = 0;
  EXPECT_EQ(TbGetFPos(refNum, &value), kTbNoErr);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(TbGetEOF(refNum, &value), kTbNoErr);
  EXPECT_EQ(value, 10);

  struct Seek {
    int16_t mode;
    int32_t offset;
    TbOSErr result;
    int32_t mark;
  };
  // The rows run in order and each starts at the mark the last one left. From 4, two on is 6; one
  // before the end at 10 is 9. Offset 11 is past the end and stops at 10 with an error; 20 back
  // from there would be -10, which fails and leaves the mark at 0. kTbFsAtMark ignores its offset
  // of 5.
  const Seek kSeeks[] = {{kTbFsFromStart, 4, kTbNoErr, 4},   {kTbFsFromMark, 2, kTbNoErr, 6},
                         {kTbFsFromLEOF, -1, kTbNoErr, 9},   {kTbFsFromStart, 11, kTbEofErr, 10},
                         {kTbFsFromMark, -20, kTbPosErr, 0}, {kTbFsAtMark, 5, kTbNoErr, 0}};
  for (const auto& s : kSeeks) {
    EXPECT_EQ(TbSetFPos(refNum, s.mode, s.offset), s.result) << s.mode << " " << s.offset;
    TbGetFPos(refNum, &value);
    EXPECT_EQ(value, s.mark) << s.mode << " " << s.offset;
  }

  char buffer[16] = {};
  TbSetFPos(refNum, kTbFsFromStart, 7);
  // Only 3 of the 10 bytes lie after mark 7. The read delivers them, reports 3 in the count and
  // still answers end of file.
  count = 5;
  EXPECT_EQ(TbFSRead(refNum, &count, buffer), kTbEofErr);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::string(buffer, 3), "789");

  // The read left the mark at 10; shortening the file to 4 bytes must pull it back to the new end.
  EXPECT_EQ(TbSetEOF(refNum, 4), kTbNoErr);
  TbGetFPos(refNum, &value);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(TbCloseFile(refNum), kTbNoErr);
  // The first close gave the reference number up, so closing it again, or reading through it, is
  // an error.
  EXPECT_EQ(TbCloseFile(refNum), kTbRfNumErr);
  count = 1;
  EXPECT_EQ(TbFSRead(refNum, &count, buffer), kTbRfNumErr);
}

TEST(TbFiles, OneWriterAtATimeUnlessTheWritersShare) {
  TempFolder folder;
  WriteFile(folder / "f", "abc");
  TbFileSpec spec = SpecOf(folder / "f");
  int16_t writer = 0, second = 0, reader = 0, current = 0;
  ASSERT_EQ(TbOpenDataFork(&spec, kTbFsRdWrPerm, &writer), kTbNoErr);
  EXPECT_EQ(TbOpenDataFork(&spec, kTbFsWrPerm, &second), kTbOpWrErr);
  // The refused open still answers with a number, that of the path already writing.
  EXPECT_EQ(second, writer);
  ASSERT_EQ(TbOpenDataFork(&spec, kTbFsRdPerm, &reader), kTbNoErr);
  int32_t count = 1;
  EXPECT_EQ(TbFSWrite(reader, &count, "x"), kTbWrPermErr);
  ASSERT_EQ(TbOpenDataFork(&spec, kTbFsCurPerm, &current), kTbNoErr);
  EXPECT_EQ(TbFSWrite(current, &count, "x"), kTbWrPermErr);  // another path writes: read only

  EXPECT_EQ(TbDeleteFile(&spec), kTbFBsyErr);
  // The file counts as busy while it is open, and the shared writers below could not get in beside
  // the plain one, so all three paths are closed here.
  for (int16_t r : {writer, reader, current}) TbCloseFile(r);

  int16_t shared1 = 0, shared2 = 0;
  // Both writers ask for shared access, and so both are let in.
  ASSERT_EQ(TbOpenDataFork(&spec, kTbFsRdWrShPerm, &shared1), kTbNoErr);
  ASSERT_EQ(TbOpenDataFork(&spec, kTbFsRdWrShPerm, &shared2), kTbNoErr);
  TbCloseFile(shared1);
  TbCloseFile(shared2);
  EXPECT_EQ(TbDeleteFile(&spec), kTbNoErr);
  EXPECT_EQ(TbDeleteFile(&spec), kTbFnfErr);
  EXPECT_EQ(TbFlushVolume(kTbVolumeRefNum), kTbNoErr);
  // Volume 7 does not exist.
  EXPECT_EQ(TbFlushVol(nullptr, 7), kTbNsvErr);
}

TEST(TbFiles, FoldersAreCreatedWithTheirOwnId) {
  TempFolder folder;
  // The file "x" is not there and is not created; its spec is just a way to learn the folder's ID.
  TbFileSpec parent = SpecOf(folder / "x", kTbFnfErr);
  const unsigned char name[] = "\x03" "New";
  int32_t id = 0;
  ASSERT_EQ(TbDirCreate(kTbVolumeRefNum, parent.parID, name, &id), kTbNoErr);
  EXPECT_EQ(TbDirCreate(kTbVolumeRefNum, parent.parID, name, &id), kTbDupFNErr);
  // The ID handed back by the creation must be the one that later specs inside the folder carry as
  // their parent.
  EXPECT_EQ(int32_t{SpecOf(folder / "New/file", kTbFnfErr).parID}, id);
  const unsigned char slash[] = "\x03" "a/b";
  // A slash separates folders in a path on disk, so it cannot be part of a name.
  EXPECT_EQ(TbDirCreate(kTbVolumeRefNum, parent.parID, slash, &id), kTbBdNamErr);
  EXPECT_EQ(TbDirCreate(kTbVolumeRefNum, 999999, name, &id), kTbDirNFErr);
}

// A file spec made by TbMakeFileSpec names an existing item as it stands; one that names an
// item exactly (as stored data may) creates and deletes that item alone, never one whose name
// differs only by case.
TEST(TbFiles, CreatingAndDeletingTakeTheExactName) {
  TempFolder folder;
  WriteFile(folder / "report.txt", "kept");
  ASSERT_EQ(mkdir((folder / "sub").c_str(), 0777), 0);
  // Takes the folder ID from a spec for the absent "x" and writes the name over it byte by byte.
  // Asking SpecOf for "REPORT.TXT" would find "report.txt" and return that name instead.
  auto exactly = [&](const char* name) {
    TbFileSpec spec = SpecOf(folder / "x", kTbFnfErr);
    spec.name[0] = uint8_t(std::strlen(name));
    std::memcpy(spec.name + 1, name, spec.name[0]);
    return spec;
  };
  const TbFileSpec upper = exactly("REPORT.TXT");
  EXPECT_EQ(TbCreateFileSpec(&upper, 0, 0, 0), kTbNoErr);
  EXPECT_EQ(TbCreateFileSpec(&upper, 0, 0, 0), kTbDupFNErr);
  const TbFileSpec mixed = exactly("Report.Txt");
  // "report.txt" and "REPORT.TXT" both exist by now, and neither may be taken for "Report.Txt".
  EXPECT_EQ(TbDeleteFile(&mixed), kTbFnfErr);
  EXPECT_EQ(TbDeleteFile(&upper), kTbNoErr);
  std::ifstream kept(folder / "report.txt");
  // The file that differs only by case must have come through the creation and the deletions with
  // its contents whole.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
  const unsigned char name[] = "\x03" "SUB";
  int32_t id = 0;
  EXPECT_EQ(TbDirCreate(kTbVolumeRefNum, upper.parID, name, &id), kTbNoErr) << "beside \"sub\"";
  struct stat info;
  EXPECT_EQ(stat((folder / "SUB").c_str(), &info), 0);
  EXPECT_EQ(stat((folder / "sub").c_str(), &info), 0);
}

// The type and creator go into the file's record by its path or, for a file still under a passing
// name, by its descriptor; a record already there keeps its other bytes.
TEST(TbFiles, TypeAndCreatorGoIntoTheRecordByPathOrByDescriptor) {
  TempFolder folder;
  for (const bool byDescriptor : {false, true}) {
    const std::string path = folder / (byDescriptor ? "by-descriptor" : "by-path");
    WriteFile(path, "data");
    std::string kept(kTbAfpInfoSize, '\0');
    // A marker outside the type and creator; a record rebuilt from nothing would lose it.
    kept[30] = 0x5A;
    // Some file systems have no extended attributes. The test is then skipped, since the record
    // could not be stored at all.
    if (setxattr(path.c_str(), kTbAfpInfoAttribute, kept.data(), kept.size(), 0) != 0) {
      GTEST_SKIP() << "no extended attributes here";
    }
    bool written = false;
    if (byDescriptor) {
      const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      EXPECT_EQ(TbWriteTypeAndCreatorOf(fd, TbFourCC("TEXT"), TbFourCC("Q906"), &written), kTbNoErr);
      close(fd);
    } else {
      EXPECT_EQ(TbWriteTypeAndCreator(path, TbFourCC("TEXT"), TbFourCC("Q906"), &written), kTbNoErr);
    }
    EXPECT_TRUE(written) << path;
    char record[kTbAfpInfoSize] = {};
    ASSERT_EQ(getxattr(path.c_str(), kTbAfpInfoAttribute, record, sizeof record), kTbAfpInfoSize) << path;
    // The type and the creator lie side by side, 4 bytes each, so one read of 8 checks both and
    // their byte order.
    EXPECT_EQ(std::string(record + kTbAfpInfoTypeOffset, 8), "TEXTQ906") << path;
    EXPECT_EQ(record[30], 0x5A) << path << ": the rest of the record is kept";
  }
}

// A fault lets the bytes it answers through and fails the write as a full disk; without one
// every write is whole again.
TEST(TbFiles, AWriteFaultCutsTheWriteWhereItSays) {
  TempFolder folder;
  TbFileSpec spec = SpecOf(folder / "faulty", kTbFnfErr);
  ASSERT_EQ(TbCreateFileSpec(&spec, 0, 0, 0), kTbNoErr);
  int16_t refNum = 0;
  ASSERT_EQ(TbOpenDataFork(&spec, kTbFsRdWrPerm, &refNum), kTbNoErr);
  struct Seen {
    int64_t position = -1;
    int32_t count = -1;
  } seen;
  // The fault is given as a plain function with a data pointer, so the lambda captures nothing and
  // reports what it saw through that pointer. It lets 3 bytes through at position 0 and answers -5
  // anywhere else.
  TbSetWriteFault(
      [](int64_t position, int32_t count, void* data) -> int32_t {
        *static_cast<Seen*>(data) = Seen{position, count};
        return position == 0 ? 3 : -5;
      },
      &seen);
  int32_t count = 6;
  // Of "abcdef" only "abc" reaches the file, and the mark moves to 3, which is the position the
  // next write reports.
  EXPECT_EQ(TbFSWrite(refNum, &count, "abcdef"), kTbDskFulErr);
  EXPECT_EQ(count, 3) << "the bytes let through";
  EXPECT_EQ(seen.position, 0);
  EXPECT_EQ(seen.count, 6);
  count = 2;
  EXPECT_EQ(TbFSWrite(refNum, &count, "gh"), kTbDskFulErr);
  EXPECT_EQ(count, 0) << "a negative answer lets nothing through";
  EXPECT_EQ(seen.position, 3);
  // The fault holds a pointer to the local "seen" and would cut later writes as well, so it is
  // removed before the test goes on.
  TbSetWriteFault(nullptr, nullptr);
  count = 2;
  EXPECT_EQ(TbFSWrite(refNum, &count, "ij"), kTbNoErr);
  EXPECT_EQ(TbCloseFile(refNum), kTbNoErr);
  std::ifstream in(folder / "faulty", std::ios::binary);
  // "abc" from the first write, nothing from the second, then "ij" from the mark at 3: a write
  // that let nothing through did not move the mark.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "abcij");
}

}  // namespace

// The default folder moves through working folders and comes back; a relative name then resolves
// against it, and the one volume is listed by index.
TEST(TbFiles, WorkingFoldersSetAndRestoreTheDefaultFolder) {
  TempFolder folder;
  ASSERT_EQ(mkdir((folder / "sub dir").c_str(), 0755), 0);
  WriteFile(folder / "sub dir/inside.txt", "x");
  // The default folder is shared state that relative names depend on, so it is saved here and set
  // back below.
  int16_t saved = 0;
  ASSERT_EQ(TbGetVol(nullptr, &saved), kTbNoErr);
  const TbFileSpec sub = SpecOf(folder / "sub dir/inside.txt");
  int16_t working = 0;
  ASSERT_EQ(TbOpenWorkingFolder(sub.vRefNum, sub.parID, &working), kTbNoErr);
  int16_t again = 0;
  // Opening a working folder for the same folder again gives the same number, not a second one.
  EXPECT_EQ(TbOpenWorkingFolder(sub.vRefNum, sub.parID, &again), kTbNoErr);
  EXPECT_EQ(again, working);
  ASSERT_EQ(TbSetVol(nullptr, working), kTbNoErr);
  unsigned char name[256];
  int16_t current = 0;
  EXPECT_EQ(TbGetVol(name, &current), kTbNoErr);
  EXPECT_EQ(current, working);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "sub dir");
  EXPECT_EQ(PathOf(SpecOf("inside.txt")), folder / "sub dir/inside.txt");
  TbFileSpec byWorking{};
  // A working folder's number with folder ID 0 stands for that folder itself, so the spec gets the
  // real parent ID.
  EXPECT_EQ(TbMakeFileSpec(working, 0, reinterpret_cast<const unsigned char*>("\x0a" "inside.txt"), &byWorking),
            kTbNoErr);
  EXPECT_EQ(int32_t{byWorking.parID}, int32_t{sub.parID});
  ASSERT_EQ(TbSetVol(nullptr, saved), kTbNoErr);
  EXPECT_EQ(TbGetVol(nullptr, &current), kTbNoErr);
  EXPECT_EQ(current, saved);
  // Working folder numbers count down from the first, so this one lies just past the last possible
  // and names no folder.
  EXPECT_EQ(TbSetVol(nullptr, int16_t(kTbFirstWorkingFolderRefNum - kTbMaxWorkingFolders)), kTbNsvErr);
  EXPECT_EQ(TbOpenWorkingFolder(kTbVolumeRefNum, 999999, &working), kTbDirNFErr);

  int16_t volume = 0;
  EXPECT_EQ(TbGetIndexedVolumeInfo(1, name, &volume), kTbNoErr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "/");
  EXPECT_EQ(volume, kTbVolumeRefNum);
  EXPECT_EQ(TbGetIndexedVolumeInfo(2, name, &volume), kTbNsvErr);
}

TEST(TbFiles, RenameMovesAnItemAndNeverReplacesOne) {
  TempFolder folder;
  WriteFile(folder / "a.txt", "a");
  WriteFile(folder / "b.txt", "b");
  // The target exists, so the call must refuse. A plain POSIX rename would silently replace
  // "b.txt". The source has to stay where it is, as the next call renames it.
  EXPECT_EQ(TbRenameFile((folder / "a.txt").c_str(), (folder / "b.txt").c_str()), kTbDupFNErr);
  EXPECT_EQ(TbRenameFile((folder / "a.txt").c_str(), (folder / "c.txt").c_str()), kTbNoErr);
  EXPECT_EQ(access((folder / "a.txt").c_str(), F_OK), -1);
  EXPECT_EQ(access((folder / "c.txt").c_str(), F_OK), 0);
  EXPECT_EQ(TbRenameFile((folder / "gone.txt").c_str(), (folder / "d.txt").c_str()), kTbFnfErr);
  // An empty path is a bad name, not a missing file.
  EXPECT_EQ(TbRenameFile("", (folder / "d.txt").c_str()), kTbBdNamErr);
}
