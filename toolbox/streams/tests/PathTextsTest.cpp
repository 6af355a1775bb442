/*
 * Checks how path texts are taken apart, how paths in Windows form become host paths, and how a
 * path survives the trip through a record in a handle. Results are compared as UTF-8 text.
 */
#include <gtest/gtest.h>

#include "toolbox/streams/tests/FileFixture.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"

namespace {

using PathTextsTest = FileFixture;

TEST_F(PathTextsTest, NamesAndParentsOfPathTexts) {
  // drop takes the extension off the name; trailing looks past a separator at the end, so "/a/b/"
  // gives "b" instead of an empty name. A dot in a folder, as in "/a.b/c", starts no extension.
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
  // parent still holds "/a/b" here, so the empty result shows that the call clears it.
  GetParentPathText(Text("plain"), parent);
  EXPECT_EQ(Utf8(parent), "");
  // The colon at the end does not count as an empty last part: it goes together with "File".
  GetParentPathForSeparator(Text("Disk:Folder:File:"), parent, kSeparatorColon);
  EXPECT_EQ(Utf8(parent), "Disk:Folder");
  GetParentPathForSeparator(Text("http://host/dir/page"), parent, kSeparatorSlash);
  EXPECT_EQ(Utf8(parent), "http://host/dir");
  // Without a separator the whole text comes back, unlike the empty answer of GetParentPathText.
  GetParentPathForSeparator(Text("nothing"), parent, kSeparatorBackslash);
  EXPECT_EQ(Utf8(parent), "nothing");
}

TEST_F(PathTextsTest, WindowsFormPathsBecomeHostPathsAsTheyComeIn) {
  // The drive letter goes, backslashes become slashes, and a folder's path ends in a slash.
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
  // The text has 16 characters at two bytes each, so 32 bytes follow the header.
  EXPECT_EQ(TbGetHandleSize(record), kPathRecordHeader + 2 * 16);
  int32_t tag = 0;
  std::memcpy(&tag, *record, 4);
  EXPECT_EQ(tag, kPathRecordTag);
  // The new path and the record are separate: the caller disposes of each.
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

}  // namespace
