// GridProgram: a program for the grid's test on the SDL2 screen. It starts the toolbox as the grid
// tests do, shows one window filled by a grid view bound to two arrays (ten long integers and ten
// texts) with its row selection in a Boolean array, and reports on stdout: "places" with the screen
// points the test presses (a cell of rows 2 and 4, the header edge of column 1, the text cell of row
// 3), then a "state" line each time what the user changed differs (the selected rows, the width of
// column 1, the text of row 3). With Q9_GRID_SCENE=split the grid has a hundred rows and the places are
// the split box, the height it is dragged to and a point of the lower pane; the state lines give the pane
// rows, the bar's place and the two panes' vertical scroll positions. Beside them a "seen" line tells the
// mouse point and button and the presses and keys handled, once all input is handled: the test's next
// input waits for it. A long time without input ends it, so that a failed test leaves no program behind.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/views/VMultiSplitBar.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/system/tests/PlainTask.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/ViewsHooks.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr int32_t kWindowX = 200;
constexpr int32_t kWindowY = 150;
constexpr uint32_t kWaitTicks = 2;
constexpr uint32_t kGiveUpTicks = 60 * 30;
constexpr int32_t kRows = 10;
constexpr int32_t kSplitSceneRows = 100;
constexpr int32_t kSplitAt = 110;

class QuietTask : public PlainTask {
 public:
  intptr_t HandleMessage(VObject*, int32_t, intptr_t) override { return 1; }
};

std::string Plain(const VString& text) {
  std::string out;
  for (int32_t i = 1; i <= text.GetLength(); ++i) out += char(text.GetUniChar(i));
  return out;
}

std::string State(VGridView& grid, GridTestEngine& engine) {
  std::string rows;
  if (LangValue* chosen = engine.Find("chosen"))
    for (int32_t i = 1; i <= chosen->array.count; ++i)
      if (GetBooleanElement(*chosen, i)) rows += (rows.empty() ? "" : ",") + std::to_string(i);
  VStr<255> name;
  grid.GetColumn(2)->GetData()->GetElementText(3, VGridFormat(), name);
  return "state rows=" + rows + " width=" + std::to_string(grid.GetColumnWidth(1, false)) + " name3=" + Plain(name);
}

std::string SplitState(VGridView& grid) {
  auto originY = [](const VFrame* frame) {
    int32_t x = 0, y = 0;
    if (frame) frame->GetScrollOrigin(&x, &y);
    return std::to_string(y);
  };
  return "panes rows=" + std::to_string(grid.GetPaneRowCount()) + " split=" + std::to_string(grid.GetBars()->GetRowBarPosition(1)) +
         " upper=" + originY(VCellView::CellsOf(grid.FindPane(1, 1))) +
         " lower=" + originY(VCellView::CellsOf(grid.FindPane(1, 2)));
}

// The input handled so far, as the test waits for it: "seen X Y down|up PRESSES KEYS".
std::string Seen(int32_t presses, int32_t keys) {
  const DisplayPoint mouse = DisplayGetMouse();
  return "seen " + std::to_string(mouse.h) + " " + std::to_string(mouse.v) + (DisplayIsButtonDown() ? " down " : " up ") +
         std::to_string(presses) + " " + std::to_string(keys);
}

// The middle of a cell on the screen.
void CellPoint(VGridView& grid, int32_t column, int32_t row, int32_t* x, int32_t* y) {
  VCellScrolledView* pane = grid.GetCellsPane();
  int32_t sx = 0, sy = 0, ox = 0, oy = 0;
  pane->GetScreenPosition(&sx, &sy);
  pane->GetScrollOrigin(&ox, &oy);
  *x = sx + grid.GetColumnLeft(column, true) + grid.GetColumnWidth(column, true) / 2 - ox;
  *y = sy + grid.GetRowTop(row, true) + grid.GetRowHeight(row, true) / 2 - oy;
}

int ShowGrid(bool splitScene) {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    std::printf("headless\n");
    return 1;
  }
  const int32_t rows = splitScene ? kSplitSceneRows : kRows;
  GridTestEngine engine;
  LangValue& ids = engine.Array("ids", kLangLongArray, rows);
  LangValue& names = engine.Array("names", kLangTextArray, rows);
  for (int32_t i = 1; i <= rows; ++i) {
    VEngine::SetArrayLong(ids, i, i * 10);
    VStr<255> text;
    text.FromCString(("row " + std::to_string(i)).c_str(), kCharSetMac);
    VEngine::SetArrayText(names, i, text);
  }
  QuietTask task;
  auto* window = new VWindow(&task, kWindowDocument, true, true, true);
  window->SetPosition(kWindowX, kWindowY, kRedrawLater);
  window->SetSize(420, 260, kRedrawLater);
  const VRect place(0, 0, 420, 260);
  auto* grid = new VGridView(window, &place);
  VStr<255> text;
  text.FromCString("ids", kCharSetMac);
  VStr<255> title;
  title.FromCString("Id", kCharSetMac);
  grid->AppendBoundColumn(text, title);
  text.FromCString("names", kCharSetMac);
  title.FromCString("Name", kCharSetMac);
  grid->AppendBoundColumn(text, title);
  text.FromCString("chosen", kCharSetMac);
  grid->BindListBoxVariable(text);
  grid->SyncRowCount();
  window->SetVisible(true);

  if (splitScene) {
    grid->SetRowVerticalSplittable(1, true, true);
    grid->SetColumnHorizontalSplittable(1, false, true);
    const VSplitArea* box = grid->FindPane(1, 1)->GetVerticalSplitArea();
    int32_t gx = 0, gy = 0, ax = 0, ay = 0;
    grid->GetScreenPosition(&gx, &gy);
    box->GetScreenPosition(&ax, &ay);
    // The new bar lies as far below the top as the mouse moved from where it pressed the box.
    const int32_t bx = ax + box->GetWidth() / 2, by = ay + 2;
    const int32_t lowerY = gy + kSplitAt + 60;
    std::printf("places %d %d %d %d %d\n", bx, by, by + kSplitAt - (ay - gy), gx + 150, lowerY);
  } else {
    int32_t x2 = 0, y2 = 0, x4 = 0, y4 = 0, nx = 0, ny = 0;
    CellPoint(*grid, 1, 2, &x2, &y2);
    CellPoint(*grid, 1, 4, &x4, &y4);
    CellPoint(*grid, 2, 3, &nx, &ny);
    int32_t hx = 0, hy = 0;
    grid->GetColumnHeaderPane()->GetScreenPosition(&hx, &hy);
    const int32_t ex = hx + grid->GetColumnLeft(1, true) + grid->GetColumnWidth(1, true) - 1, ey = hy + 5;
    std::printf("places %d %d %d %d %d %d %d %d\n", x2, y2, x4, y4, ex, ey, nx, ny);
  }

  std::string reported, reportedSeen;
  int32_t presses = 0, keys = 0;
  uint32_t lastInput = TbTickCount();
  while (TbTickCount() - lastInput < kGiveUpTicks) {
    TbEventRecord event{};
    if (TbWaitNextEvent(kTbEveryEvent, &event, kWaitTicks, nullptr)) {
      DeliverTaskEvent(&task, event);
      presses += event.what == kTbMouseDown;
      keys += event.what == kTbKeyDown;
      if (event.what == kTbMouseDown || event.what == kTbKeyDown) lastInput = TbTickCount();
      continue;
    }
    // Told once the events are all handled, so the screen shows what the lines say.
    const std::string now = splitScene ? SplitState(*grid) : State(*grid, engine);
    if (now != reported) {
      std::printf("%s\n", now.c_str());
      reported = now;
    }
    const std::string seen = Seen(presses, keys);
    if (seen != reportedSeen) {
      std::printf("%s\n", seen.c_str());
      reportedSeen = seen;
    }
  }
  delete window;
  return 0;
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallGraphicsHooks();
  InstallViewsHooks();
  InstallTextHooks();
  InstallResourceTypeConversion();
  TbOpenModuleResFile();
  StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
  LoadByteSwapTemplates();
  DisplayStartScreen("Q9 grid test");
  const char* scene = std::getenv("Q9_GRID_SCENE");
  const int answer = ShowGrid(scene && std::strcmp(scene, "split") == 0);
  DisplayStopScreen();
  StopToolbox();
  return answer;
}
