// The picture page's chooser over a structure's picture library, drawn into an offscreen painter and
// read back by pixel: thumbnails fitted into their box and kept, labels by name or number (red for a
// protected picture), list rows as wide as the view, sorting by name or number, the idle redraw.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "design/toolkit/PictLibChooser.h"
#include "design/toolkit/PictureLibrary.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbMemory.h"
#include "tests/DialogProcess.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/FrameMessages.h"

namespace {

// The bytes RedPicture takes off the end of a language picture to get the form the library stores.
// TbSetHandleSize shortens at the end, so the picture data before them is untouched.
constexpr int32_t kTrailer = 6;
constexpr COLORREF kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255);

// A stored picture (a language picture without its zero tail) of the size, red all over.
TbHandle RedPicture(int32_t width, int32_t height) {
  VPictureRecorder recorder(nullptr, 0, 0, width, height, true);
  recorder.SetFillRGB(kRed);
  recorder.FillRectCoords(0, 0, width, height);
  std::unique_ptr<VPicture> picture(recorder.EndRecordingAsPicture());
  TbHandle language = picture && picture->GetPicture() ? PictureValueToHandle(*picture->GetPicture()) : nullptr;
  if (!language) return nullptr;
  TbSetHandleSize(language, TbGetHandleSize(language) - kTrailer);
  return language;
}

// One picture of the fixture's library. The name goes into a 32-byte field that begins with a
// length byte, so it may have at most 31 characters.
struct Entry {
  const char* name;
  int16_t number;
  int32_t width, height;
};

// Builds a library of three red pictures in the temporary structure, with the store, the item list
// and the chooser over it. The items keep the order of the entries until a test sorts them.
class PictLibChooserTest : public DialogProcessFixture {
 protected:
  void SetUp() override {
    DialogProcessFixture::SetUp();
    ASSERT_GT(structure.File(), 0);
    const std::vector<Entry> entries = {{"Wide", 2, 200, 100}, {"tall", 5, 100, 200}, {"Small", 9, 40, 30}};
    // The index is a 2-byte count followed by 34 bytes an entry: a length byte and the name in
    // bytes 0 to 31, the number in bytes 32 and 33. Three entries take 2 + 3 * 34 = 104 bytes, and
    // clearing them leaves zeros behind the shorter names.
    TbHandle index = TbNewHandleClear(int32_t(2 + 34 * entries.size()));
    const auto count = int16_t(entries.size());
    std::memcpy(*index, &count, 2);
    for (size_t i = 0; i < entries.size(); ++i) {
      // Entry i begins at 2 + 34 * i, so the three lie at 2, 36 and 70. The numbers are copied
      // with memcpy, in the host's byte order and without needing alignment.
      char* at = *index + 2 + 34 * i;
      at[0] = char(std::strlen(entries[i].name));
      std::memcpy(at + 1, entries[i].name, std::strlen(entries[i].name));
      std::memcpy(at + 32, &entries[i].number, 2);
      ASSERT_TRUE(AddPseudoResource(RedPicture(entries[i].width, entries[i].height), kLibraryPictureType,
                                    entries[i].number));
    }
    ASSERT_TRUE(AddPseudoResource(index, kPictureIndexType, kPictureIndexNumber));
    // The index and the pictures are in place before the store is made, because the loop below
    // asks the store for its count, names and numbers at once.
    store = std::make_unique<VResLib>(kPictureIndexType, kPictureIndexNumber, kLibraryPictureType);
    items = std::make_unique<PictLibChooserItems>();
    // The store counts from 0 but GetNth, DrawItem and the tests count items from 1: store index 1
    // is item 2, "tall", the only one marked protected by i == 1.
    for (int16_t i = 0; i < store->Count(); ++i) {
      unsigned char name[32];
      store->GetName(i, name);
      items->Add(new XPictLibChooserItem1(store->GetNumberAt(i), i, i == 1, name));
    }
    // The chooser is given plain pointers to the items and the store, so both have to live as long
    // as it does. The 80 and 82 are the cell's width and height when thumbnails are shown.
    chooser = std::make_unique<XPictLibChooser1>(nullptr, 80, 82, items.get(), store.get(), 325, 327);
    chooser->SetSize(240, 200, kRedrawNone);
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the chooser goes before the items and the store it
    // points to, and the structure's resources go last.
    chooser.reset();
    items.reset();
    store.reset();
    DialogProcessFixture::TearDown();
  }
  // The item drawn alone over a white painter of the cell's size.
  std::unique_ptr<VOffscreenPainter> Drawn(int32_t item, bool selected) {
    // The painter takes its size from the chooser's current cell, so the display mode and view
    // size must be set before the call. The white erase makes any other colour something DrawItem
    // drew.
    auto painter = std::make_unique<VOffscreenPainter>(chooser->GetCellWidth(), chooser->GetCellHeight(), 32);
    painter->SetBackRGB(kWhite);
    painter->EraseRectCoords(0, 0, chooser->GetCellWidth(), chooser->GetCellHeight());
    chooser->DrawItem(*painter, item, selected, true);
    return painter;
  }
  // Whether some pixel of the rectangle has the colour.
  static bool Holds(const VPainter& painter, int32_t left, int32_t top, int32_t width, int32_t height, COLORREF c) {
    // The right and bottom edges are exclusive, and the mask drops the top byte so that only the
    // colour itself is compared.
    for (int32_t y = top; y < top + height; ++y)
      for (int32_t x = left; x < left + width; ++x)
        if ((painter.GetPixel(x, y) & 0xFFFFFF) == c) return true;
    return false;
  }

  // Text is smoothed: a red text has pixels near red, none pure.
  static bool HoldsRed(const VPainter& painter, int32_t left, int32_t top, int32_t width, int32_t height) {
    for (int32_t y = top; y < top + height; ++y)
      for (int32_t x = left; x < left + width; ++x) {
        const COLORREF c = painter.GetPixel(x, y);
        // The green and blue limits keep out white and light greys, the red limit keeps out black
        // and dark greys; what remains is a strong red, even where smoothing has mixed in some
        // background.
        if (GetRValue(c) >= 200 && GetGValue(c) < 100 && GetBValue(c) < 100) return true;
      }
    return false;
  }

  TemporaryStructure structure;
  std::unique_ptr<VResLib> store;
  std::unique_ptr<PictLibChooserItems> items;
  std::unique_ptr<XPictLibChooser1> chooser;
};

TEST(PictLibChooserFit, APictureIsShownAtItsSizeOrScaledDownAlongItsLongerSideCentredInTheBox) {
  struct Case {
    int32_t pw, ph, x, y, width, height;
  };
  // The box is 69 x 60. A picture smaller than the box both ways keeps its size; otherwise the
  // longer side fills its side of the box and the shorter becomes 60 * shorter / longer: 200 x 100
  // gives 69 x 30, and 69 x 60 gives 69 x 52. The offsets match half the box minus half the
  // picture, each half rounded down: for 68 x 59, x = 34 - 34 = 0 and y = 30 - 29 = 1.
  const Case cases[] = {{40, 30, 14, 15, 40, 30}, {200, 100, 0, 15, 69, 30}, {100, 200, 19, 0, 30, 60},
                        {69, 60, 0, 4, 69, 52},    {68, 59, 0, 1, 68, 59},    {0, 0, 34, 30, 0, 0}};
  for (const Case& c : cases) {
    int32_t x = 0, y = 0, w = 0, h = 0;
    FitPictureInBox(c.pw, c.ph, 0, 0, 69, 60, &x, &y, &w, &h);
    EXPECT_EQ(std::vector<int32_t>({x, y, w, h}), std::vector<int32_t>({c.x, c.y, c.width, c.height}))
        << c.pw << " x " << c.ph;
  }
}

TEST_F(PictLibChooserTest, ItStartsAsAListNotReadyAndDrawsNothingUntilThePageSetsItReady) {
  EXPECT_EQ(chooser->GetDisplayMode(), 1);
  EXPECT_EQ(chooser->GetCellWidth(), 240);
  EXPECT_EQ(chooser->GetCellHeight(), 18);
  EXPECT_FALSE(chooser->IsReady());
  // Mode 0 is the thumbnails, mode 1 the list. The cell then changes from the view's width to the
  // 80 x 82 given to the constructor.
  chooser->SetDisplayMode(0);
  EXPECT_EQ(chooser->GetCellWidth(), 80);
  EXPECT_EQ(chooser->GetContentHeight(), 82) << "three cells in one row of 240";
  auto painter = Drawn(1, false);
  EXPECT_FALSE(Holds(*painter, 0, 0, 80, 82, kRed)) << "nothing before the page is ready";
  EXPECT_EQ(items->GetNth(1)->thumbnail, nullptr);
}

TEST_F(PictLibChooserTest, ThumbnailsAreFittedIntoTheirBoxMadeOnceAndKept) {
  chooser->SetDisplayMode(0);
  chooser->SetReady(true);
  struct Case {
    int32_t item;
    int32_t left, top, width, height;  // of the red in the cell: the box begins at (5, 5)
  };
  // These are the places from the fit test moved by the box's origin: "Wide" lands at (0 + 5, 15 +
  // 5), "tall" at (19 + 5, 0 + 5) and "Small" at (14 + 5, 15 + 5).
  const Case cases[] = {{1, 5, 20, 69, 30}, {2, 24, 5, 30, 60}, {3, 19, 20, 40, 30}};
  for (const Case& c : cases) {
    auto painter = Drawn(c.item, false);
    EXPECT_EQ(painter->GetPixel(c.left + 1, c.top + 1) & 0xFFFFFF, kRed) << "item " << c.item;
    EXPECT_EQ(painter->GetPixel(c.left + c.width - 2, c.top + c.height - 2) & 0xFFFFFF, kRed) << "item " << c.item;
    // Looks just left of the picture, or just right of it when it starts at the box's own edge.
    // For item 1, 5 - 1 is not above 5, so x is 5 + 69 + 1 = 75; for item 2 it is 23.
    EXPECT_NE(painter->GetPixel(c.left - 1 > 5 ? c.left - 1 : c.left + c.width + 1, c.top + 2) & 0xFFFFFF, kRed)
        << "item " << c.item << ": the picture stays in its place";
    EXPECT_NE(painter->GetPixel(c.left + 2, c.top + c.height + 1) & 0xFFFFFF, kRed) << "item " << c.item;
    ASSERT_NE(items->GetNth(c.item)->thumbnail, nullptr) << "item " << c.item;
  }
  VPicture* kept = items->GetNth(1)->thumbnail;
  Drawn(1, true);
  EXPECT_EQ(items->GetNth(1)->thumbnail, kept) << "drawn again from the cached thumbnail";
  // The picture gone from the store: the cached one still shows until the page drops it.
  ASSERT_TRUE(RemovePseudoResourceByID(kLibraryPictureType, 2, true));
  EXPECT_TRUE(Holds(*Drawn(1, false), 5, 5, 69, 60, kRed));
  // Dropping the thumbnail forces the next drawing back to the store, where picture 2 no longer
  // exists. The attempt must leave the thumbnail null rather than keep an empty one.
  items->GetNth(1)->SetThumbnail(nullptr);
  auto empty = Drawn(1, false);
  EXPECT_FALSE(Holds(*empty, 5, 5, 69, 60, kRed)) << "a missing picture leaves the frame empty";
  EXPECT_EQ(items->GetNth(1)->thumbnail, nullptr);
}

TEST_F(PictLibChooserTest, LabelsShowTheNameOrTheNumberAndAProtectedOneIsRed) {
  chooser->SetDisplayMode(0);
  chooser->SetReady(true);
  const int32_t labelTop = 82 - 16;
  // Counts the pure black pixels of a strip. Smoothed edges are left out, which does not matter
  // because the two counts are only compared with zero and with each other.
  auto dark = [](const VPainter& p, int32_t top, int32_t width, int32_t height) {
    int32_t count = 0;
    for (int32_t y = top; y < top + height; ++y)
      for (int32_t x = 0; x < width; ++x)
        if ((p.GetPixel(x, y) & 0xFFFFFF) == 0) ++count;
    return count;
  };
  chooser->SetLabelMode(0);
  const int32_t byName = dark(*Drawn(3, false), labelTop, 80, 14);  // "Small"
  chooser->SetLabelMode(1);
  const int32_t byNumber = dark(*Drawn(3, false), labelTop, 80, 14);  // "9"
  EXPECT_GT(byName, 0);
  EXPECT_GT(byNumber, 0);
  EXPECT_GT(byName, byNumber) << "five letters against one digit";
  // The label mode is still 1 here, so the red text being looked for is the number 5, not the
  // name.
  auto guarded = Drawn(2, false);  // "tall" is protected
  EXPECT_TRUE(HoldsRed(*guarded, 4, labelTop, 72, 14));
  EXPECT_FALSE(HoldsRed(*Drawn(3, false), 4, labelTop, 72, 14));
}

TEST_F(PictLibChooserTest, ListRowsAreAsWideAsTheViewAndShowNumberAndName) {
  chooser->SetReady(true);
  // The chooser starts in list mode, where the cell follows the view: going from 240 to 300 must
  // widen the rows without a change of mode.
  chooser->SetSize(300, 200, kRedrawNone);
  EXPECT_EQ(chooser->GetCellWidth(), 300) << "widening makes the rows as wide as the view";
  EXPECT_EQ(chooser->GetContentHeight(), 3 * 18);
  auto row = Drawn(3, false);
  bool leftText = false, rightText = false;
  for (int32_t y = 2; y < 16; ++y) {
    for (int32_t x = 2; x < 60; ++x) leftText |= (row->GetPixel(x, y) & 0xFFFFFF) != kWhite;
    for (int32_t x = 280; x < 300; ++x) rightText |= (row->GetPixel(x, y) & 0xFFFFFF) != kWhite;
  }
  EXPECT_TRUE(leftText) << "the name at the left";
  EXPECT_TRUE(rightText) << "the number at the right";
  EXPECT_TRUE(HoldsRed(*Drawn(2, false), 2, 2, 298, 14)) << "a protected row is red";
  EXPECT_FALSE(HoldsRed(*Drawn(3, false), 2, 2, 298, 14));
  // Going through the thumbnails sets the cell width to 80, so coming back has to work the row
  // width out again from the view.
  chooser->SetDisplayMode(0);
  chooser->SetDisplayMode(1);
  EXPECT_EQ(chooser->GetCellWidth(), 300);
}

TEST_F(PictLibChooserTest, SortingByNameOrNumberReordersTheItemsAndTheSelectionFollowsTheIndex) {
  auto names = [this] {
    std::vector<std::string> out;
    for (int32_t i = 1; i <= items->GetCount(); ++i) {
      char text[64];
      items->GetNth(i)->name.ToCString(text, sizeof text, kCharSetMac);
      out.emplace_back(text);
    }
    return out;
  };
  // The order by name ignores case: comparing plain character codes would put "Wide" before
  // "tall", since capitals come before small letters.
  SortPictLibChooserItems(*items, false);
  EXPECT_EQ(names(), std::vector<std::string>({"Small", "tall", "Wide"}));
  SortPictLibChooserItems(*items, true);
  EXPECT_EQ(names(), std::vector<std::string>({"Wide", "tall", "Small"}));
  // SelectIndex takes the store's index, counted from 0, while GetSelectedItem gives the place in
  // the list, counted from 1. "Small" has index 2 and number 9, and stands third after the sort by
  // number.
  chooser->SelectIndex(2);
  EXPECT_EQ(chooser->GetSelectedItem(), 3);
  EXPECT_EQ(chooser->GetSelectedNumber(), 9);
  EXPECT_EQ(chooser->GetSelectedIndex(), 2);
  // No item has index 7, so the earlier selection is dropped and both getters answer -1.
  chooser->SelectIndex(7);
  EXPECT_EQ(chooser->GetSelectedNumber(), -1);
  EXPECT_EQ(chooser->GetSelectedIndex(), -1);
  EXPECT_TRUE(chooser->AcceptsScrapKind(TbFourCC("PICT")));
  EXPECT_FALSE(chooser->AcceptsScrapKind(TbFourCC("TEXT")));
}

TEST_F(PictLibChooserTest, APendingRedrawWaitsForTheReadyFlagAndTenTicks) {
  // The clock stands still from here on, so the first two Idle calls happen at the same instant
  // however slowly the test runs.
  HostClockUseManualTime(true, 5000000000ull);
  chooser->SetRedrawPending();
  chooser->Idle(false);
  EXPECT_TRUE(chooser->IsRedrawPending()) << "not ready: it waits";
  chooser->SetReady(true);
  chooser->Idle(false);
  EXPECT_TRUE(chooser->IsRedrawPending()) << "the last pass was less than 10 ticks ago";
  // The clock counts nanoseconds and a tick is a sixtieth of a second, so this moves it by 11
  // ticks, about 183 ms, just past the limit of 10.
  HostClockAdvance(11ull * 1000000000ull / 60);
  chooser->Idle(false);
  EXPECT_FALSE(chooser->IsRedrawPending());
  // Gives the real clock back to the tests that follow. Only EXPECT checks stand above, so a
  // failed one does not skip this line.
  HostClockUseManualTime(false);
}

}  // namespace
