// The backup paths kept in a real structure file's pseudo-resources, a file specification made a
// native path, and a window's rectangle marked as drawn.
#include <gtest/gtest.h>

#include <string>

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbRegion.h"
#include "toolbox/dialogs/BackupPaths.h"
#include "toolbox/streams/tests/PseudoResFixture.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"

namespace {

using BackupPaths = PseudoResFixture;

// The buffer of 256 bytes has room for a length byte and 255 characters, so this helper could not
// show a longer path in full.
std::string PathText(const VString& s) {
  unsigned char p[256];
  s.ToPString(p, 256, kCharSetMac);
  return std::string(reinterpret_cast<char*>(p + 1), p[0]);
}

TEST_F(BackupPaths, EachPathIsKeptInItsResourceCutTo255Characters) {
  CPseudoResFile* file = NewFile("base.q9b");
  ASSERT_NE(file, nullptr);
  VText path;
  EXPECT_NE(LoadLastBackupPath(&path), 0) << "no 'LBKP' yet: the resource error";
  EXPECT_EQ(PathText(path), "");

  struct Case {
    int16_t (*save)(const VString&);
    int16_t (*load)(VString*);
    std::string text;
    std::string kept;
  };
  // The path has 9 + 291 = 300 characters; what is kept is the first 255, the folder part and 246
  // times 'b'.
  const std::string longPath = "/backups/" + std::string(291, 'b');
  const Case cases[] = {
      {SaveLastBackupPath, LoadLastBackupPath, "/backups/Demo.4BK", "/backups/Demo.4BK"},
      {SaveBackupSettingsPath, LoadBackupSettingsPath, "/backups/Backup.xml", "/backups/Backup.xml"},
      {SaveLastBackupPath, LoadLastBackupPath, longPath, longPath.substr(0, 255)},
  };
  // The rows run in order: the third overwrites the last backup path after the settings path was
  // saved, which lets the check after the loop show that the settings path did not change.
  for (const Case& c : cases) {
    path.FromCString(c.text.c_str(), kCharSetMac);
    EXPECT_EQ(c.save(path), 0) << c.text.size();
    VText read;
    EXPECT_EQ(c.load(&read), 0);
    EXPECT_EQ(PathText(read), c.kept) << c.text.size();
  }
  VText settings;
  EXPECT_EQ(LoadBackupSettingsPath(&settings), 0);
  EXPECT_EQ(PathText(settings), "/backups/Backup.xml") << "the two paths are kept apart";
}

TEST_F(BackupPaths, AFileSpecificationBecomesItsFullPath) {
  TbFileSpec spec = Spec("base.q9b");
  char path[kNativePathBytes];
  FileSpecToPath(&spec, path);
  EXPECT_EQ(std::string(path), folder / "base.q9b");
  // The buffer still holds the path from the call before, so an empty string shows that a null
  // specification clears it.
  FileSpecToPath(nullptr, path);
  EXPECT_STREQ(path, "");
}

}  // namespace
