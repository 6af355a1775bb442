// The files and folders with the system object's file-type map: a type found from the extension
// and the extension kept as text only when the type does not give it, the Macintosh type stored
// with a type in the information record, and folder listings and iterations by type.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "platform/porting/TbAfpInfo.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileFilter.h"
#include "toolbox/streams/VFileIterator.h"
#include "toolbox/streams/VFile_Win.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/streams/tests/FileFixture.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VNumberArrays.h"

namespace {

// The program's system object, made for the test when there is none: the files consult its map.
class FileTypeMapFixture : public FileFixture {
 protected:
  void SetUp() override {
    FileFixture::SetUp();
    // A system object that is already there is used and left alone; fSystem stays null then, and
    // TearDown deletes nothing.
    if (!gVSystem) {
      fSystem = new VSystem();
      gVSystem = fSystem;
    }
  }
  void TearDown() override {
    if (fSystem) {
      // The global is cleared before the delete, so that nothing run by the destructor can reach
      // the dying object through it.
      gVSystem = nullptr;
      delete fSystem;
    }
  }

 private:
  VSystem* fSystem = nullptr;
};

using PathTextsTest = FileTypeMapFixture;
using VFileTest = FileTypeMapFixture;
using VFolderTest = FileTypeMapFixture;

TEST_F(PathTextsTest, AnExtensionIsKeptAsTextOnlyWhenTheTypeDoesNotGiveIt) {
  struct Case {
    const char* text;
    TbTypeCode type;
    int32_t option;
    const char* pathString;
    TbTypeCode typeAfter;
    const char* pathText;
  };
  const Case kCases[] = {
      {"/d/notes.txt", 0, 0, "/d/notes", TbFourCC("TEXT"), "/d/notes.txt"},
      {"/d/notes.txt", TbFourCC("TEXT"), 0, "/d/notes", TbFourCC("TEXT"), "/d/notes.TXT"},
      {"/d/notes.txt", TbFourCC("TEXT"), 1, "/d/notes", TbFourCC("TEXT"), "/d/notes.txt"},
      {"/d/notes.txt", TbFourCC("ABCD"), 0, "/d/notes", TbFourCC("ABCD"), "/d/notes"},
      {"/d/archive.xyz", 0, 0, "/d/archive", 0, "/d/archive.xyz"},
      {"/d.x/README", 0, 0, "/d.x/README", 0, "/d.x/README"},
      {"/d/any.bin", TbFourCC("????"), 0, "/d/any", TbFourCC("????"), "/d/any.bin"},
  };
  for (const Case& c : kCases) {
    VFile file(Text(c.text), c.type, 0, c.option);
    EXPECT_EQ(Utf8(file.GetPathString()), c.pathString) << c.text;
    EXPECT_EQ(file.GetFileType(), c.typeAfter) << c.text;
    VText text;
    // The type supplies the extension here, so this text can differ in case from the one the file
    // was made with.
    file.GetPathText(text);
    EXPECT_EQ(Utf8(text), c.pathText) << c.text;
  }
}

TEST_F(PathTextsTest, PathsGoIntoBuffersCutToTheirSize) {
  VFile file(Text("/d/notes"), TbFourCC("TEXT"), 0, 0);
  // The full path needs 12 characters and a terminator. In 10 bytes the extension is left off as a
  // whole, and the result is not cut to "/d/notes.".
  char small[10];
  file.GetPathInBuffer(small, sizeof small, kCharSetAnsi);
  EXPECT_STREQ(small, "/d/notes") << "the type's extension does not fit whole";
  char large[32];
  file.GetPathInBuffer(large, sizeof large, kCharSetAnsi);
  EXPECT_STREQ(large, "/d/notes.TXT");
  char16_t wide[32];
  // The size counts 16-bit units here, not bytes as in the calls above.
  file.GetPathInUniBuffer(wide, 32);
  EXPECT_EQ(std::u16string(wide), u"/d/notes.TXT");
}

TEST_F(VFileTest, CreatingWithATypeAndCreatorKeepsThemInTheInformationRecord) {
  VFile file = File("typed.txt", TbFourCC("HTML"), TbFourCC("Q906"));
  ASSERT_EQ(file.CreateFile(false), 0);
  file.CloseFile(false);
  uint8_t record[kTbAfpInfoSize];
  // The file was asked for as typed.txt, but its type HTML gives the extension, so on disk it is
  // typed.HTM. Looking for the old name would find no file.
  const ssize_t size = getxattr(Path("typed.HTM").c_str(), kTbAfpInfoAttribute, record, sizeof record);
  // Some file systems keep no extended attributes. Those two errors skip the test; any other
  // failure goes on to the size check and fails there.
  if (size < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP)) GTEST_SKIP() << "no extended attributes here";
  ASSERT_EQ(size, kTbAfpInfoSize);
  EXPECT_EQ(std::memcmp(record, "AFP\0", 4), 0);
  EXPECT_EQ(std::memcmp(record + 16, "TEXT", 4), 0) << "the Macintosh type kept with HTML";
  EXPECT_EQ(std::memcmp(record + 20, "Q906", 4), 0);
  EXPECT_EQ(record[48], 4);

  // A record that is there already keeps everything but the two fields.
  record[30] = 0x5A;
  record[59] = 0x77;
  // Flags of 0 let setxattr replace the attribute that is already on the file.
  ASSERT_EQ(setxattr(Path("typed.HTM").c_str(), kTbAfpInfoAttribute, record, sizeof record, 0), 0);
  bool written = false;
  // The two fields take up bytes 16 to 23, so the marks at 30 and 59 can survive only if the old
  // record is read first and written back around them.
  EXPECT_EQ(file.GetSystemSide().WriteAfpInfo(TbFourCC("PICT"), TbFourCC("ABCD"), &written), 0);
  EXPECT_TRUE(written);
  uint8_t after[kTbAfpInfoSize];
  ASSERT_EQ(getxattr(Path("typed.HTM").c_str(), kTbAfpInfoAttribute, after, sizeof after), kTbAfpInfoSize);
  // Type and creator lie side by side, four bytes each, so one comparison of eight bytes covers
  // both.
  EXPECT_EQ(std::memcmp(after + 16, "PICTABCD", 8), 0);
  EXPECT_EQ(after[30], 0x5A);
  EXPECT_EQ(after[59], 0x77);

  VFile plain = File("plain.dat");
  ASSERT_EQ(plain.CreateFile(false), 0);
  // A negative size means that the attribute could not be read, which is what a file without one
  // gives.
  EXPECT_LT(getxattr(Path("plain.dat").c_str(), kTbAfpInfoAttribute, after, sizeof after), 0)
      << "no record without a type and a creator";
}

TEST_F(VFolderTest, ListingsByKindAndType) {
  WriteFile("a.txt", "a");
  WriteFile("b.PCT", "b");
  WriteFile("c", "c");
  WriteFile(".dot", "d");
  ASSERT_EQ(mkdir(Path("sub").c_str(), 0777), 0);
  VFolder folder(Text(temp.Path()));
  // Listed names have lost their extensions, b.PCT being "b", and .dot is left out although
  // nothing asked for that.
  EXPECT_EQ(Names(folder.GetFileNames(nullptr, 0)), (std::set<std::string>{"a", "b", "c", "sub/"}));
  EXPECT_EQ(Names(folder.GetFileNames(nullptr, kListFilesOnly)), (std::set<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Names(folder.GetFileNames(nullptr, kListFoldersOnly)), (std::set<std::string>{"sub/"}));
  VArrayLong types;
  // The array holds types, not extensions: PICT picks b.PCT through the map.
  types.AppendLong(int32_t(TbFourCC("PICT")), false);
  EXPECT_EQ(Names(folder.GetFileNames(&types, kListFilesOnly)), (std::set<std::string>{"b"}));
  VFolder empty = Folder("sub");
  // An empty folder and a missing one both give a null list, so a caller must check for null and
  // cannot tell the two apart by it.
  EXPECT_EQ(empty.GetFileNames(nullptr, 0), nullptr);
  VFolder missing = Folder("missing");
  EXPECT_EQ(missing.GetFileNames(nullptr, 0), nullptr);
}

TEST_F(VFolderTest, IteratorsAnswerTheKindsTheyAreAskedFor) {
  WriteFile("a.txt", "a");
  WriteFile("b.PCT", "b");
  WriteFile(".dot", "d");
  ASSERT_EQ(mkdir(Path("sub").c_str(), 0777), 0);
  // The link's name ends in .lnk but its target is a.txt, so the walks below can tell whether the
  // link or its target was answered.
  ASSERT_EQ(symlink(Path("a.txt").c_str(), Path("link.lnk").c_str()), 0);
  VFolder folder(Text(temp.Path()));
  EXPECT_EQ(Walk(folder, kIterateFolders | kIterateFiles | kIterateHidden),
            (std::set<std::string>{".dot", "a.txt", "b.PCT", "link.lnk", "sub/"}))
      << "a dot-named file is a hidden one";
  EXPECT_EQ(Walk(folder, kIterateFolders | kIterateFiles),
            (std::set<std::string>{"a.txt", "b.PCT", "link.lnk", "sub/"})) << "hidden ones only when asked for";
  EXPECT_EQ(Walk(folder, kIterateFolders), (std::set<std::string>{"sub/"}));
  // The link and the file it leads to both answer a.txt, and the set keeps that name once.
  EXPECT_EQ(Walk(folder, 62), (std::set<std::string>{".dot", "a.txt", "b.PCT", "sub/"})) << "the shortcut is its target";
  // Unlike the listings, a walk gives names with their extensions.
  EXPECT_EQ(Walk(folder, kIterateFiles, TbFourCC("PICT")), (std::set<std::string>{"b.PCT"}));

  VFileIterator counted(folder, kIterateFiles);
  EXPECT_EQ(counted.GetIndex(), 0);
  // First and Next hand over objects that the caller must delete. One call of each brings the
  // index from 0 to 2.
  delete counted.First();
  delete counted.Next();
  EXPECT_EQ(counted.GetIndex(), 2);
  counted.SetFilter(new VFileFilter("any", TbFourCC("????")));
  // After the change of filter there is no current item, although two had been stepped through.
  EXPECT_EQ(counted.Current(), nullptr);

  VFolder missing = Folder("missing");
  VFileIterator none(missing, 62);
  // A folder that does not exist is no error for the iterator: it is done at once, so a loop over
  // it simply does not run.
  EXPECT_EQ(none.First(), nullptr);
  EXPECT_TRUE(none.IsDone());
}

}  // namespace
