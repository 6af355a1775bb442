/*
 * Runs the settings readers against INI files written into a temporary Windows folder and compares
 * the globals they fill. The fixture points the host at that folder before a reader runs, and the
 * table-driven tests then write one text per case, call the reader and check the results. Those
 * globals outlive a test, so each test ends by reading an absent or empty file, and the fixture
 * resets the option word.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/shell/LayerSettings.h"
#include "app/shell/MainFrame.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostFolders.h"
#include "platform/porting/TbOptions.h"
#include "tests/TempFolder.h"

namespace {

class LayerSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostSetWindowsFolder(folder.Path());
    LayerOptions = kLayerOptionsInitial;
  }
  void TearDown() override {
    LayerOptions = kLayerOptionsInitial;
    HostSetWindowsFolder("");
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends, before a
  // reader opens it. Writing again replaces the old text.
  void Write(const char* name, const char* text) { std::ofstream(folder.Path() + "/" + name) << text; }
  TempFolder folder;
};

TEST_F(LayerSettingsTest, DebugSettingsSetTheOptionWordAndThePrintPair) {
  struct Case {
    const char* file;  // null: no Q9DEBUG.INI
    uint32_t options;
    int16_t method, clipping;
    bool handleExceptions, checkHeaps;
  };
  // DEBUGSTR=1 works in reverse: it clears the NoDebugStrings bit. Clipping depends on the method:
  // Clipping=3 with Method=1 gives 1, while Clipping=2 without a method stays 2.
  const Case cases[] = {
      {nullptr, kLayerOptionsInitial | kLayerOptionButtonFaceDialogs | kLayerOptionNoDebugStrings, 0, 3, true, false},
      {"[TESTING]\nMDI=0\nDEBUGSTR=1\nCHECK_LEAKS=1\nCheckHeaps=1\nHANDLE_EXCEPTIONS=0\n",
       (kLayerOptionsInitial & ~kLayerOptionMdi & ~kLayerOptionNoDebugStrings) | kLayerOptionButtonFaceDialogs |
           kLayerOptionCheckLeaks,
       0, 3, false, true},
      {"[PRINTING]\nMethod=1\nClipping=3\n",
       kLayerOptionsInitial | kLayerOptionButtonFaceDialogs | kLayerOptionNoDebugStrings, 1, 1, true, false},
      {"[PRINTING]\nClipping=2\n",
       kLayerOptionsInitial | kLayerOptionButtonFaceDialogs | kLayerOptionNoDebugStrings, 0, 2, true, false},
  };
  for (const Case& c : cases) {
    // Without this the previous case's file would still be there for a case whose file is null.
    std::remove((folder.Path() + "/" + kDebugSettingsFile).c_str());
    if (c.file) Write(kDebugSettingsFile, c.file);
    // The reader changes single bits of this word, so a bit cleared by one case, such as MDI, must
    // not reach the next.
    LayerOptions = kLayerOptionsInitial;
    ReadDebugSettings();
    const char* name = c.file ? c.file : "no file";
    EXPECT_EQ(LayerOptions, c.options) << name;
    EXPECT_EQ(PrintMethod, c.method) << name;
    EXPECT_EQ(PrintClipping, c.clipping) << name;
    EXPECT_EQ(gDebugSettings.handleExceptions, c.handleExceptions) << name;
    EXPECT_EQ(gDebugSettings.checkHeaps, c.checkHeaps) << name;
  }
  std::remove((folder.Path() + "/" + kDebugSettingsFile).c_str());
  ReadDebugSettings();
}

TEST_F(LayerSettingsTest, TheAllSectionSetsTheDrawingOptionsAndPrintFlags) {
  struct Case {
    const char* file;
    uint32_t mask, value;
    bool clipPrintLayout, printEps;
    int32_t dontErase;
  };
  // A non-zero DIB key adds 0x400 to the mask, and the value tells which masked bits are on: DIB16
  // gives 0x1000, DIB8 0x400, DIB both. A zero key changes nothing, so DIB=1 with DIB8=0 stays
  // 0x1400.
  const Case cases[] = {
      {"", 0x1000, 0x1000, true, true, 0},
      {"[All]\nDIB=1\n", 0x1400, 0x1400, true, true, 0},
      {"[All]\nDIB16=1\n", 0x1400, 0x1000, true, true, 0},
      {"[All]\nDIB16=1\nDIB8=1\n", 0x1400, 0x400, true, true, 0},  // the last non-zero key wins
      {"[All]\nDIB=1\nDIB8=0\nClipPrintLayout=0\nPrintEPS=0\nPostScriptDontErase=1\n", 0x1400, 0x1400, false, false, 1},
  };
  for (const Case& c : cases) {
    Write("Q9.INI", c.file);
    ReadAllSectionSettings();
    const DrawOptions got = RememberedDrawOptions();
    EXPECT_EQ(got.mask, c.mask) << c.file;
    EXPECT_EQ(got.value, c.value) << c.file;
    EXPECT_EQ(gAllSectionFlags.clipPrintLayout, c.clipPrintLayout) << c.file;
    EXPECT_EQ(gAllSectionFlags.printEps, c.printEps) << c.file;
    EXPECT_EQ(TbGetLayerOption(kLayerOptionPostScriptDontErase), c.dontErase) << c.file;
  }
  Write("Q9.INI", "");
  ReadAllSectionSettings();
}

// The frame reads the [All] section as it opens and sets option 24 for the Roman keyboard.
TEST_F(LayerSettingsTest, StartingTheFrameReadsTheAllSection) {
  // DIB8 gives 0x400 where an empty file gives 0x1000, so the value checked below shows that the
  // file was read.
  Write("Q9.INI", "[All]\nDIB8=1\n");
  // Cleared first, so the 1 found later comes from starting the frame.
  TbLayerOption(24, 0);
  ASSERT_TRUE(StartFrameAndLayer(nullptr));
  EXPECT_FALSE(StartFrameAndLayer(nullptr)) << "one frame at a time";
  EXPECT_EQ(RememberedDrawOptions().value, 0x400u);
  EXPECT_EQ(TbGetLayerOption(24), 1);
  CloseFrameAndLayer();
  EXPECT_EQ(gShellFrame.frameWindow, nullptr);
  // The remembered drawing options outlive the frame; the empty file brings them back to 0x1000.
  Write("Q9.INI", "");
  ReadAllSectionSettings();
  DisplaySetScreenSize(1024, 768);
}

}  // namespace
