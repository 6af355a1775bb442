// The sheets of every interface object in every state, drawn in the Windows 2000 look, in the XP
// look through the visual-styles library and in the XP look without it, in the Windows 3.11, Mac
// OS, Platinum and printer looks, each saved as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/SystemLibraries.h"
#include "tests/TempFolder.h"
#include "toolbox/looks/ThemeLibrary.h"
#include "toolbox/looks/VI_Handler_311.h"
#include "toolbox/looks/VI_Handler_MacOS.h"
#include "toolbox/looks/VI_Handler_Platinum.h"
#include "toolbox/looks/VI_Handler_Printer.h"
#include "toolbox/looks/VI_Handler_XP.h"
#include "toolbox/looks/tests/LookScreen.h"
#include "toolbox/looks/tests/LookSheets.h"

namespace {

struct NamedSheet {
  const char* name;
  const std::vector<SheetRow>* rows;
};
const NamedSheet kSheets[] = {{"buttons", &kButtonSheet}, {"frames", &kFrameSheet}, {"gauges", &kGaugeSheet}};

class LookSheetsTest : public LookScreen {
 protected:
  LookSheetsTest()
      : LookScreen(kSheetLabelWidth + kSheetStates * kSheetColumnWidth,
                   std::max({SheetHeight(kButtonSheet), SheetHeight(kFrameSheet), SheetHeight(kGaugeSheet)})) {}

  // Draws the sheet in the look and answers the rows whose objects left their cell blank.
  std::string DrawSheet(const std::vector<SheetRow>& rows, VI_Handler* look, const std::string& title) {
    Erase(kSheetGround);
    TbTextSize(kSheetFontSize);
    Label(4, 14, title.c_str());
    for (int s = 0; s < kSheetStates; ++s)
      Label(int16_t(kSheetLabelWidth + s * kSheetColumnWidth + 8), 28, kSheetStateNames[s]);
    std::string blank;
    int16_t y = kSheetTop;
    for (const SheetRow& row : rows) {
      TbTextSize(kSheetFontSize);
      Label(4, int16_t(y + 12), row.label);
      for (int s = 0; s < kSheetStates; ++s) {
        const int16_t x = int16_t(kSheetLabelWidth + s * kSheetColumnWidth + 8);
        TbRect r{y, x, int16_t(y + row.height), int16_t(x + row.width)};
        VIObj object;
        MakeSheetObject(object, row, r, SheetState(s));
        DrawWithLookHandler(object, 0, look);
        ReleaseSheetObject(object);
        TbRect cell{int16_t(y - 4), int16_t(x - 4), int16_t(y + row.height + 4), int16_t(x + kSheetColumnWidth - 8)};
        if (Count(kSheetGround, cell) == (cell.bottom - cell.top) * (cell.right - cell.left)) blank += std::string(row.label) + " " + kSheetStateNames[s] + "; ";
      }
      y = int16_t(y + row.height + row.below + 10);
    }
    return blank;
  }

  // Every sheet drawn and saved; the faults found, empty when there is none.
  std::string DrawAndSaveAll(VI_Handler* look, const std::string& name) {
    std::string faults;
    for (const NamedSheet& sheet : kSheets) {
      std::string blank = DrawSheet(*sheet.rows, look, name + " " + sheet.name);
      if (!blank.empty()) faults += std::string(sheet.name) + " sheet, drew nothing: " + blank + "\n";
      if (!Save(name + "-" + sheet.name)) faults += std::string(sheet.name) + " sheet not saved\n";
    }
    return faults;
  }
};

TEST_F(LookSheetsTest, TheWindows2000Look) { EXPECT_EQ(DrawAndSaveAll(Look(kLook2000), "look-2000"), ""); }

// The Mac OS, Windows 3.11 and printer looks keep the base's scroll bar, which draws nothing (the
// scroller of a form draws its own), and its inverted splitters.
std::string MacScrollBarsBlank() {
  std::string blank;
  for (const char* bar : {"scroll bar", "vertical bar"})
    for (const char* state : kSheetStateNames) blank += std::string(bar) + " " + state + "; ";
  return "gauges sheet, drew nothing: " + blank + "\n";
}

TEST_F(LookSheetsTest, TheWindows311Look) {
  ASSERT_NE(dynamic_cast<VI_Handler_311*>(Look(kLook311)), nullptr);
  EXPECT_EQ(DrawAndSaveAll(Look(kLook311), "look-311"), MacScrollBarsBlank());
}

// The Platinum look draws nothing for scroll bars either.
TEST_F(LookSheetsTest, ThePlatinumLook) {
  ASSERT_NE(dynamic_cast<VI_Handler_Platinum*>(Look(kLookPlatinum)), nullptr);
  ASSERT_NE(dynamic_cast<VI_Handler_Platinum*>(Look(kLookSecondPlatinum)), nullptr);
  EXPECT_NE(Look(kLookPlatinum), Look(kLookSecondPlatinum));
  EXPECT_EQ(DrawAndSaveAll(Look(kLookPlatinum), "look-platinum"), MacScrollBarsBlank());
}

TEST_F(LookSheetsTest, TheMacOSLook) {
  ASSERT_NE(dynamic_cast<VI_Handler_MacOS*>(Look(kLookMacOS)), nullptr);
  EXPECT_EQ(DrawAndSaveAll(Look(kLookMacOS), "look-macos"), MacScrollBarsBlank());
}

TEST_F(LookSheetsTest, ThePrinterLook) {
  ASSERT_NE(dynamic_cast<VI_Handler_Printer*>(Look(kLookPrinter)), nullptr);
  EXPECT_EQ(DrawAndSaveAll(Look(kLookPrinter), "look-printer"), MacScrollBarsBlank());
}

TEST_F(LookSheetsTest, TheXPLookThemed) {
  auto* xp = dynamic_cast<VI_Handler_XP*>(Look(kLookSystem));
  ASSERT_NE(xp, nullptr) << "the system look of this host is the XP look";
  ASSERT_TRUE(xp->IsThemed());
  EXPECT_EQ(DrawAndSaveAll(xp, "look-xp-themed"), "");
}

// Without the library every theme call takes its fall-back and the objects are the 2000 look's; the
// automatic border alone is left to DrawThemeBackgroundEx, whose fall-back counts as present and
// paints nothing, so that field stays blank.
TEST_F(LookSheetsTest, TheXPLookWithoutTheVisualStylesLibrary) {
  auto* xp = dynamic_cast<VI_Handler_XP*>(Look(kLookSystem));
  ASSERT_NE(xp, nullptr);
  EXPECT_EXIT(
      {
        std::string faults;
        {  // exit runs no destructor of this scope: the folder goes before
          UnloadThemeLibrary();
          TempFolder empty;
          SystemLibraries none(empty.Path());
          faults = xp->IsThemed() ? "still themed\n" : "";
          const std::string automatic = "field system normal; field system pressed; field system disabled; "
                                        "field system focused; field system checked; ";
          std::string drawn = DrawAndSaveAll(xp, "look-xp-unthemed");
          const std::string expected = "frames sheet, drew nothing: " + automatic + "\n";
          if (drawn != expected) faults += "expected only the automatic border blank, got: " + drawn;
        }
        std::fputs(faults.c_str(), stderr);
        std::exit(faults.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Once the visual styles are gone (the classic appearance), the XP look draws every object of
// the sheets exactly as the 2000 look does, but for the automatic border it leaves to the library.
TEST_F(LookSheetsTest, UnthemedTheXPLookDrawsAsThe2000Look) {
  auto* xp = dynamic_cast<VI_Handler_XP*>(Look(kLookSystem));
  ASSERT_NE(xp, nullptr);
  auto differing = [&] {
    UnloadThemeLibrary();
    TempFolder empty;
    SystemLibraries none(empty.Path());
    std::string faults;
    const TbRect r{20, 20, 80, 150};
    for (const NamedSheet& sheet : kSheets)
      for (const SheetRow& row : *sheet.rows) {
        if (row.lookKind == kLookPlain && row.borderStyle == 6) continue;
        for (int s = 0; s < kSheetStates; ++s) {
          std::vector<COLORREF> drawn[2];
          VI_Handler* looks[2] = {xp, Look(kLook2000)};
          for (int k = 0; k < 2; ++k) {
            Erase(kSheetGround);
            VIObj object;
            const TbRect at{r.top, r.left, int16_t(r.top + row.height), int16_t(r.left + row.width)};
            MakeSheetObject(object, row, at, SheetState(s));
            DrawWithLookHandler(object, 0, looks[k]);
            ReleaseSheetObject(object);
            for (int32_t y = 0; y < 140; ++y)
              for (int32_t x = 0; x < 200; ++x) drawn[k].push_back(At(x, y));
          }
          if (drawn[0] != drawn[1]) faults += std::string(row.label) + " " + kSheetStateNames[s] + "; ";
        }
      }
    std::fputs(faults.c_str(), stderr);
    return faults.empty();
  };
  EXPECT_EXIT(std::exit(differing() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
