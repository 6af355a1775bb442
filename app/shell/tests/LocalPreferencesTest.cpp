// The installation's preferences resource file is made in the user's data folder when missing and
// opened counted; the places of movable dialogs are kept there, through the hook the shell
// installs, and found again after the file was closed.
#include "app/shell/LocalPreferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/shell/ApplicationFolders.h"
#include "language/core/RuntimeSupport.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/DialogPositions.h"

namespace {

// The program finds its preferences file once per run, so the tests of one run share the data home.
class LocalPreferencesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sHome = new TempFolder; }
  static void TearDownTestSuite() {
    delete sHome;
    sHome = nullptr;
  }
  void SetUp() override {
    const char* data = std::getenv("XDG_DATA_HOME");
    fHadData = data != nullptr;
    if (data) fSavedData = data;
    setenv("XDG_DATA_HOME", sHome->Path().c_str(), 1);
    std::filesystem::create_directories(DataFolderPath());
  }
  void TearDown() override {
    while (LocalPreferencesOpenCount() > 0) CloseLocalPreferences();
    if (fHadData) setenv("XDG_DATA_HOME", fSavedData.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
  }
  // The file as the disk has it: its path, once it was made.
  static std::string FilePath() {
    char path[1024] = {};
    const TbFileSpec* spec = PreferencesFileSpec();
    if (!spec || TbFileSpecToPath(spec, path, int32_t(sizeof path)) != kTbNoErr) return {};
    return path;
  }

  static inline TempFolder* sHome = nullptr;
  bool fHadData = false;
  std::string fSavedData;
};

TEST_F(LocalPreferencesTest, OpeningsAreCountedAndTheLastClosingGivesTheCurrentFileBack) {
  const int16_t before = TbCurResFile();
  const int16_t first = OpenLocalPreferences();
  ASSERT_NE(first, -1);
  EXPECT_TRUE(std::filesystem::exists(FilePath())) << FilePath();
  EXPECT_EQ(TbCurResFile(), first);
  EXPECT_EQ(OpenLocalPreferences(), first) << "a second opening opens nothing more";
  EXPECT_EQ(LocalPreferencesOpenCount(), 2);
  CloseLocalPreferences();
  EXPECT_EQ(TbCurResFile(), first) << "still open for the first opening";
  CloseLocalPreferences();
  EXPECT_EQ(LocalPreferencesOpenCount(), 0);
  EXPECT_EQ(TbCurResFile(), before);
  CloseLocalPreferences();  // one closing too many: nothing
  EXPECT_EQ(TbCurResFile(), before);
}

TEST_F(LocalPreferencesTest, AMovableDialogsPlaceIsKeptInThePreferencesFile) {
  DialogContext* context = NewDialogContext(true);
  ASSERT_NE(context, nullptr);
  const unsigned char kName[] = "\x0a" "Find again";
  std::copy(kName, kName + kName[0] + 1, context->formName);
  context->windowKind = kDialogMovable;
  SaveDialogWindowPosition(context, TbRect{70, 40, 270, 440});
  EXPECT_EQ(LocalPreferencesOpenCount(), 0) << "the file is closed again";

  const int16_t current = TbCurResFile();
  const int16_t file = TbOpenResFileSpec(PreferencesFileSpec(), kTbFsRdPerm);
  ASSERT_NE(file, -1) << "the saved place is on the disk: " << FilePath();
  TbUseResFile(file);
  EXPECT_NE(TbGet1NamedResource(kDialogPositionType, kName), nullptr) << "the dialog's place by its name";
  TbCloseResFile(file);
  TbUseResFile(current);

  TbRect saved{};
  ASSERT_TRUE(FindSavedDialogPosition(kName, &saved));
  EXPECT_EQ(saved.top, 70);
  EXPECT_EQ(saved.left, 40);
  EXPECT_EQ(saved.bottom, 270);
  EXPECT_EQ(saved.right, 440);
  DiscardDialogContext(context);
}

// A place saved while another user holds the file open is on the disk at once, not only at the
// last closing: a copy of the file as it is then holds it.
TEST_F(LocalPreferencesTest, APlaceSavedWhileTheFileIsHeldOpenIsWrittenAtOnce) {
  ASSERT_NE(OpenLocalPreferences(), -1);
  DialogContext* context = NewDialogContext(true);
  const unsigned char kName[] = "\x07" "Replace";
  std::copy(kName, kName + kName[0] + 1, context->formName);
  context->windowKind = kDialogMovable;
  SaveDialogWindowPosition(context, TbRect{10, 20, 110, 220});
  DiscardDialogContext(context);
  ASSERT_EQ(LocalPreferencesOpenCount(), 1) << "still held";

  const std::string copy = sHome->Path() + "/held-copy";
  std::filesystem::copy_file(FilePath(), copy, std::filesystem::copy_options::overwrite_existing);
  TbFileSpec spec{};
  ASSERT_EQ(TbPathToFileSpec(copy.c_str(), &spec), kTbNoErr);
  const int16_t current = TbCurResFile();
  const int16_t file = TbOpenResFileSpec(&spec, kTbFsRdPerm);
  ASSERT_NE(file, -1) << "the copy opens as a resource file";
  TbUseResFile(file);
  TbHandle saved = TbGet1NamedResource(kDialogPositionType, kName);
  EXPECT_NE(saved, nullptr) << "the place is in the file on the disk";
  if (saved) TbReleaseResource(saved);
  TbCloseResFile(file);
  TbUseResFile(current);
  std::filesystem::remove(copy);
  CloseLocalPreferences();
}

}  // namespace
