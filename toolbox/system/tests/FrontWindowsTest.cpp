// The front-window queries over a document of the running process and a palette in front of it: the
// palette is skipped when another process owns it (or, for the foreign query, unless it carries the
// foreign mark), and with nothing visible the list's first window stands in.
#include <gtest/gtest.h>

#include "toolbox/system/FrontWindows.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/tests/SchedulerFixture.h"

namespace {

constexpr int32_t kForeignMark = -1111;

class FrontWindows : public SchedulerFixture {
 protected:
  void SetUp() override {
    SchedulerFixture::SetUp();
    TbRect r{100, 100, 300, 400};
    document = TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01" "d"), true, 0, kTbInFrontOfAll, true, 0);
    palette = TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01" "p"), true, 0, kTbInFrontOfAll, true, 0);
    TbSetWindowKind(palette, kWindowKindPalette);
    other = SpawnLanguage([] { for (;;) YieldToScheduler(); }, "\x05" "other");
  }
  void TearDown() override {
    TbDisposeWindow(palette);
    TbDisposeWindow(document);
    SchedulerFixture::TearDown();
  }
  void OwnPalette(bool own) { SetWindowProcess(palette, own ? CurrentProcessNumber() : other); }

  TbWindowPtr document = nullptr, palette = nullptr;
  int16_t other = 0;  // a living process besides the running one
};

TEST_F(FrontWindows, APaletteInFrontCountsByItsOwnerOrItsMark) {
  ASSERT_EQ(TbGetWindowList(), palette) << "the palette was made last, in front";
  struct Case {
    const char* what;
    bool ownPalette;
    int32_t mark;
    TbWindowPtr visible, own, foreign;
  };
  const Case kCases[] = {
      {"another process's palette", false, 0, document, document, document},
      {"the process's own palette", true, 0, palette, document, document},
      {"a palette with the foreign mark", false, kForeignMark, document, document, palette},
  };
  for (const Case& c : kCases) {
    OwnPalette(c.ownPalette);
    TbSetWRefCon(palette, c.mark);
    EXPECT_EQ(FirstVisibleWindow(), c.visible) << c.what;
    EXPECT_EQ(FirstOwnWindow(), c.own) << c.what;
    EXPECT_EQ(FirstVisibleForeignWindow(), c.foreign) << c.what;
  }
}

TEST_F(FrontWindows, WithNothingVisibleTheListsFirstWindowStandsIn) {
  SetWindowProcess(document, other);
  EXPECT_EQ(FirstOwnWindow(), nullptr) << "no visible window of the running process but the palette";
  TbHideWindow(palette);
  TbHideWindow(document);
  EXPECT_EQ(FirstVisibleWindow(), TbGetWindowList());
  EXPECT_EQ(FirstVisibleForeignWindow(), TbGetWindowList());
  EXPECT_EQ(FirstOwnWindow(), nullptr);
}

}  // namespace
