// The list form's scroll bar on a client of a real server, driven by mouse input as the screen
// gives it: the bar shows its arrows and a thumb in the window's look, an arrow scrolls a row and
// the thumb, dragged, follows the mouse over the track.
#include <unistd.h>

#include <poll.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/dataentry/ListEntryContext.h"
#include "language/commands/DatabaseAccess.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "server/shell/tests/ClientMethodFixture.h"
#include "server/shell/tests/NumberedRecords.h"

namespace {

constexpr int16_t kTable = 1;
constexpr int16_t kNumber = 1, kName = 2;
constexpr int32_t kRecords = 10000;
constexpr int16_t kListForm = 7;
// Rows of 20 pixels below a header of 20; twelve shown down to the window's bottom at 260: the bar
// runs from 20 to the size box, 15 pixels above it.
const ListMarkers kMarkers{20, 40, 40, 40};
constexpr int32_t kShownRows = 12;
constexpr int16_t kBarTop = 20, kBarBottom = 20 + kShownRows * 20 - 15;
constexpr int16_t kWindowCorner = 40;  // the list window's place on the screen

const TestServerSettings kSettings{.prepare = [] { SaveNumberedRecords(kTable, kRecords); },
                                   .fieldTypes = {kFieldLong, kFieldText}};

std::unique_ptr<FormRecord> ListForm() {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  form->pages.resize(2);
  for (const int16_t field : {kNumber, kName}) {
    auto object = std::make_unique<RuntimeObjectRecord>();
    object->type = kRecordField;
    object->fieldNumber = field;
    object->name = "f" + std::to_string(field);
    object->rect = field == kNumber ? ObjectRect{21, 4, 39, 80} : ObjectRect{21, 90, 39, 260};
    form->pages[1].push_back(std::move(object));
  }
  form->LinkChains();
  return form;
}

// Mouse moves that come while the program waits: one point of the path at each wait, then the
// button released and Escape, which ends the list.
class MousePath {
 public:
  explicit MousePath(std::vector<DisplayPoint> path) : fPath(std::move(path)) {
    if (pipe(fPipe) != 0) std::abort();
    if (write(fPipe[1], "x", 1) != 1) std::abort();
    HostWatchDescriptor(fPipe[0], POLLIN, Step, this);
  }
  ~MousePath() {
    HostUnwatchDescriptor(fPipe[0]);
    close(fPipe[0]);
    close(fPipe[1]);
  }
  MousePath(const MousePath&) = delete;
  MousePath& operator=(const MousePath&) = delete;

 private:
  static void Step(int, short, void* data) {
    auto* self = static_cast<MousePath*>(data);
    if (self->fNext < self->fPath.size()) {
      DisplayMoveMouse(self->fPath[self->fNext++]);
    } else if (DisplayIsButtonDown()) {
      DisplayInjectMouseUp(DisplayGetMouse());
      DisplayInjectKeyDown(0x1B, 0x35);
    }
  }
  std::vector<DisplayPoint> fPath;
  size_t fNext = 0;
  int fPipe[2] = {-1, -1};
};

class ListScrollBarOnAClient : public ClientMethodFixture {
 protected:
  ListScrollBarOnAClient() : ClientMethodFixture(kSettings) {}
  void SetUp() override {
    ClientMethodFixture::SetUp();
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    TbFlushEvents(kTbEveryEvent, 0);
    ClientMethodFixture::TearDown();
  }
  void RunConnected(std::function<void()> body) { ClientMethodFixture::RunConnected(std::move(body), 60); }
  static std::unique_ptr<saisierec_list> OpenList() {
    auto list = std::make_unique<saisierec_list>(kTable, false);
    list->SetVisibleRows(kShownRows);
    list->SetListForm(ListForm(), kListForm, kMarkers);
    return list;
  }
  // The middle of the bar at a height of the window, on the screen.
  static DisplayPoint OnBar(const saisierec_list& list, int16_t v) {
    int16_t width = 0, height = 0;
    list.GetFormSize(&width, &height);
    return DisplayPoint{.v = int16_t(kWindowCorner + v),
                        .h = int16_t(kWindowCorner + width - kListScrollBarWidth / 2)};
  }
};

int32_t Darkness(COLORREF c) { return 3 * 255 - GetRValue(c) - GetGValue(c) - GetBValue(c); }

TEST_F(ListScrollBarOnAClient, TheBarShowsItsArrowsAndItsThumbInTheWindowsLook) {
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    auto list = OpenList();
    int16_t width = 0, height = 0;
    list->GetFormSize(&width, &height);
    const int16_t left = int16_t(width - kListScrollBarWidth);
    int32_t arrowInk[2] = {0, 0};
    COLORREF thumb = 0, track = 0;
    RunListWindow(*list, "Numbers", kWindowCorner, kWindowCorner, [&] {
      HDC dc = TbGetPortHDCOf(&TbGetWindowList()->port);
      // The glyphs of the arrows: the darkest pixels in the middle of each end's square.
      for (int16_t y = 4; y < kListScrollBarWidth - 4; ++y)
        for (int16_t x = 4; x < kListScrollBarWidth - 4; ++x) {
          arrowInk[0] = std::max(arrowInk[0], Darkness(GetPixel(dc, left + x, kBarTop + y)));
          arrowInk[1] = std::max(arrowInk[1], Darkness(GetPixel(dc, left + x, kBarBottom - kListScrollBarWidth + y)));
        }
      thumb = GetPixel(dc, left + kListScrollBarWidth / 2, kBarTop + kListScrollBarWidth + 3);
      track = GetPixel(dc, left + kListScrollBarWidth / 2, (kBarTop + kBarBottom) / 2);
      DisplayInjectKeyDown(0x1B, 0x35);
    });
    EXPECT_GT(arrowInk[0], 300) << "the up arrow's glyph";
    EXPECT_GT(arrowInk[1], 300) << "the down arrow's glyph";
    EXPECT_NE(thumb, track) << "the thumb at the top of the track";
  });
}

TEST_F(ListScrollBarOnAClient, AnArrowScrollsARowAndTheThumbFollowsTheMouse) {
  RunConnected([&] {
    ASSERT_EQ(SelectEveryRecord(kTable), kRecords);
    {
      auto list = OpenList();
      const DisplayPoint down = OnBar(*list, int16_t(kBarBottom - 4));
      MousePath mouse({down});
      RunListWindow(*list, "Numbers", kWindowCorner, kWindowCorner, [&] { DisplayInjectMouseDown(down); });
      EXPECT_EQ(list->TopRow(), 1) << "the down arrow";
    }
    // The track is 193 pixels between the arrows and the thumb 8 of them: 185 free pixels for the
    // 9,988 rows that scroll, so 100 pixels down the thumb shows row 5,399 at the top.
    auto list = OpenList();
    const DisplayPoint grip = OnBar(*list, int16_t(kBarTop + kListScrollBarWidth + 3));
    const DisplayPoint moved{.v = int16_t(grip.v + 100), .h = grip.h};
    std::vector<DisplayPoint> path(6, grip);
    path.insert(path.end(), 6, moved);
    MousePath mouse(path);
    RunListWindow(*list, "Numbers", kWindowCorner, kWindowCorner, [&] { DisplayInjectMouseDown(grip); });
    EXPECT_EQ(list->TopRow(), 5399) << "the thumb dragged 100 pixels down";
  });
}

}  // namespace
