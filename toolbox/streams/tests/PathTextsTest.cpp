#include <gtest/gtest.h>

#include "toolbox/streams/tests/FileFixture.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"

namespace {

using PathTextsTest = FileFixture;

TEST_F(PathTextsTest, NamesAndParentsOfPathTexts) {
  struct Case { const char* text; bool drop; bool trailing; const char* name; };
  const Case kCases[] = {
      {"/a/b/notes.txt", false, false, "notes.txt"}, {"/a/b/notes.txt", true, false, "notes"},
      {"/a/b/", false, true, "b"},                   {"/a/b/", false, false, ""},
      {"plain", true, false, "plain"},               {"/a.b/c", true, false, "c"},
  };
  for (const Case& c : kCases) {
    VText name;
    GetPathName(Text(c.text), name, c.drop, c.trailing);
    EXPECT_EQ(Utf8(name), c.name) << c.text;
  }
  VText parent;
  GetParentPathText(Text("/a/b/c"), parent);
  EXPECT_EQ(Utf8(parent), "/a/b");
  GetParentPathText(Text("plain"), parent);
  EXPECT_EQ(Utf8(parent), "");
  GetParentPathForSeparator(Text("Disk:Folder:File:"), parent, kSeparatorColon);
  EXPECT_EQ(Utf8(parent), "Disk:Folder");
  GetParentPathForSeparator(Text("http://host/dir/page"), parent, kSeparatorSlash);
  EXPECT_EQ(Utf8(parent), "http://host/dir");
  GetParentPathForSeparator(Text("nothing"), parent, kSeparatorBackslash);
  EXPECT_EQ(Utf8(parent), "nothing");
}

TEST_F(PathTextsTest, WindowsFormPathsBecomeHostPathsAsTheyComeIn) {
  VFolder folder(Text("C:\\data"));
  EXPECT_EQ(Utf8(folder.GetPathString()), "/data/");
  VText name;
  folder.GetName(name);
  EXPECT_EQ(Utf8(name), "data");
  VFile file(Text("D:\\Users\\me\\report.txt"), 0, 0, 0);
  VText full;
  file.GetPathText(full);
  EXPECT_EQ(Utf8(full), "/Users/me/report.txt");
}

TEST_F(PathTextsTest, PathRecordsCarryTheKindAndTheFullText) {
  VFile file(Text("/tmp/x/notes.txt"), 0, 0, 0);
  TbHandle record = file.MakePathHandle();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(TbGetHandleSize(record), kPathRecordHeader + 2 * 16);
  int32_t tag = 0;
  std::memcpy(&tag, *record, 4);
  EXPECT_EQ(tag, kPathRecordTag);
  VPath* back = NewPathFromHandle(record);
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->IsFolder());
  VText text;
  back->GetPathText(text);
  EXPECT_EQ(Utf8(text), "/tmp/x/notes.txt");
  delete back;
  DisposeMemHandle(record);

  TbHandle folderRecord = MakePathHandleFromText(Text("/tmp/x/"), true);
  VPath* folder = NewPathFromHandle(folderRecord);
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(folder->IsFolder());
  delete folder;
  DisposeMemHandle(folderRecord);
  EXPECT_EQ(NewPathFromHandle(nullptr), nullptr);
}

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
    file.GetPathText(text);
    EXPECT_EQ(Utf8(text), c.pathText) << c.text;
  }
}

TEST_F(PathTextsTest, PathsGoIntoBuffersCutToTheirSize) {
  VFile file(Text("/d/notes"), TbFourCC("TEXT"), 0, 0);
  char small[10];
  file.GetPathInBuffer(small, sizeof small, kCharSetAnsi);
  EXPECT_STREQ(small, "/d/notes") << "the type's extension does not fit whole";
  char large[32];
  file.GetPathInBuffer(large, sizeof large, kCharSetAnsi);
  EXPECT_STREQ(large, "/d/notes.TXT");
  char16_t wide[32];
  file.GetPathInUniBuffer(wide, 32);
  EXPECT_EQ(std::u16string(wide), u"/d/notes.TXT");
}

}  // namespace
