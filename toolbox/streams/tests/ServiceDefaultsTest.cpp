// What the streams do without the later subsystems whose services they call.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "platform/porting/TbFiles.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/FileAccessServices.h"
#include "toolbox/streams/FileTypeServices.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/PseudoResDialogServices.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/values/VText.h"

namespace {

// Starts from a zeroed spec and drops the result of the conversion, so it can also be used for a
// file that does not exist.
TbFileSpec SpecOf(const std::string& path) {
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  return spec;
}

TEST(ServiceDefaults, AnAlertGoesToTheStandardErrorAndAQuestionIsDeclined) {
  testing::internal::CaptureStderr();
  // The standard services are called directly, so a replacement installed in the hook plays no
  // part. The text is a Pascal string with length byte 12. The literal is split after \x0C because
  // the D of "Disk" is a hex digit and would be taken into the escape.
  ServiceHook<PseudoResDialogServices>::kStandard.showAlert(
      reinterpret_cast<const unsigned char*>("\x0C"
                                             "Disk is full"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Disk is full\n");
  const unsigned char question[] = "\x03" "Go?";
  // With nobody to ask, the answer is no, so the caller does not go ahead with what it wanted
  // confirmed.
  EXPECT_FALSE(ServiceHook<PseudoResDialogServices>::kStandard.showConfirmDialog(nullptr, question));
}

TEST(ServiceDefaults, AFileIsReadOnlyWhenItCannotBeOpenedForWriting) {
  TempFolder folder;
  std::ofstream(folder / "w") << "contents";
  std::ofstream(folder / "r") << "x";
  chmod((folder / "r").c_str(), 0444);
  const TbFileSpec writable = SpecOf(folder / "w");
  EXPECT_FALSE(ServiceHook<FileAccessServices>::kStandard.isFileReadOnly(&writable));
  const TbFileSpec readOnly = SpecOf(folder / "r");
  if (geteuid() != 0) {  // the superuser writes anyway
    EXPECT_TRUE(ServiceHook<FileAccessServices>::kStandard.isFileReadOnly(&readOnly));
  }
  const TbFileSpec missing = SpecOf(folder / "missing");
  // The test is whether the file opens for writing, so a missing file counts as read-only too.
  EXPECT_TRUE(ServiceHook<FileAccessServices>::kStandard.isFileReadOnly(&missing));
}

TEST(ServiceDefaults, TheExtensionsFolderLiesBesideTheProgramAndApplicationTypesStayAsTheyAre) {
  // The caller owns the path it gets, hence the unique_ptr.
  std::unique_ptr<VPath> folder(
      ServiceHook<ApplicationFileServices>::kStandard.getApplicationFolder(kApplicationExtensionsFolder, 0));
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(folder->IsFolder());
  // A neighbouring folder code has no standard answer and gives null, so callers must check before
  // using the path.
  EXPECT_EQ(ServiceHook<ApplicationFileServices>::kStandard.getApplicationFolder(kApplicationExtensionsFolder - 1, 0),
            nullptr);
  uint8_t data[4] = {1, 2, 3, 4};
  // 0 says that nothing was converted; the bytes have to stay in order as well, which the
  // comparison below checks.
  EXPECT_EQ(ServiceHook<ApplicationFileServices>::kStandard.swapApplicationResource(1, TbFourCC("TAB#"), 4, data), 0);
  const uint8_t same[4] = {1, 2, 3, 4};
  EXPECT_EQ(std::memcmp(data, same, 4), 0);
}

TEST(ServiceDefaults, WithoutASystemObjectNoFileTypeIsKnown) {
  EXPECT_FALSE(ServiceHook<FileTypeServices>::kStandard.hasFileTypeMap());
  // Extensions are four-byte codes too, so a three-letter one is filled up with a zero byte. In
  // the answers 0 stands for no type or no extension.
  EXPECT_EQ(ServiceHook<FileTypeServices>::kStandard.getTypeForExtension(TbFourCC("TXT\0")), 0u);
  EXPECT_EQ(ServiceHook<FileTypeServices>::kStandard.getExtensionForType(TbFourCC("TEXT")), 0u);
  EXPECT_EQ(ServiceHook<FileTypeServices>::kStandard.getSecondCodeForType(TbFourCC("HTML")), 0u);
  EXPECT_FALSE(ServiceHook<FileTypeServices>::kStandard.isKnownFileType(TbFourCC("TEXT")));
  VText path;
  PathTextFromNative(path, "/d/notes.txt");
  // The file is made with a creator but without a type, so a type could come just from the
  // extension, which the standard service does not know.
  VFile file(path, 0, TbFourCC("Q906"), 0);
  EXPECT_EQ(file.GetFileType(), 0u) << "no type from the extension";
  EXPECT_EQ(file.GetCreator(), TbFourCC("Q906")) << "the creator stays";
  VText text;
  file.GetPathText(text);
  // An extension that gives no type must stay in the path, or the name would no longer lead to the
  // file.
  EXPECT_EQ(NativePathOf(text), "/d/notes.txt") << "the extension is kept as text";
}

}  // namespace
