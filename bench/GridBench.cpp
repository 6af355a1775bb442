// GridBench: a cell view of 8 columns and 10^3, 10^5 or 10^6 rows, some of them resized and hidden,
// drawn into an offscreen painter of its pane's size: a full redraw at a scroll position near the end,
// one scroll step with its redraw, and a selection extended by Shift-clicks with its queries. Each must
// take the same time whatever the row count: only the visible cells and the sparse records are walked.
// The grid split into two pane rows: one step of its bar's drag (the strip left and the strip reached
// inverted, nothing else drawn), and the release (the bar moved, both panes laid out and drawn again).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VCellView.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VMultiSplitBar.h"
#include "toolbox/views/VViewSplitter.h"
#include "platform/host/HostGdi.h"

namespace {

VMemoryMgr_Mac gGridManager;
const bool kGridToolboxStarted =
    (InstallSystemHooks(), gDefaultMemoryMgr = &gGridManager, CreateIntlManagers(kIntlUserDefaultLocale), true);

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

// The same 200 customised rows (resized or hidden) spread over every size: the records follow what was
// customised, not the row count.
std::unique_ptr<VCellView> NewGrid(int32_t rows) {
  const VRect place(0, 0, kWidth, kHeight);
  auto view = std::make_unique<VCellView>(nullptr, &place, 8, rows, false, false, false);
  for (int32_t k = 1; k <= 200; ++k) {
    const int32_t r = int32_t(int64_t(rows) * k / 201);
    k % 5 ? view->SetRowHeight(31, r, 0) : view->SetRowShown(r, false, 0);
  }
  view->SetHighlightShown(true);
  return view;
}

void BM_GridRedraw(benchmark::State& state) {
  const int32_t rows = int32_t(state.range(0));
  auto view = NewGrid(rows);
  VCellScrolledView* cells = view->GetCellsPane();
  const int32_t top = view->GetRowTop(rows - 30, true);
  cells->SetScrollPosition(0, top);
  VOffscreenPainter painter(kWidth, kHeight, 32);
  painter.PushOrigin(0, -top);
  for (auto _ : state) cells->DrawCells(painter, nullptr);
  state.counters["cells"] = double(cells->GetCellsDrawnLastPass());
}

void BM_GridScrollStep(benchmark::State& state) {
  const int32_t rows = int32_t(state.range(0));
  auto view = NewGrid(rows);
  VCellScrolledView* cells = view->GetCellsPane();
  const int32_t top = view->GetRowTop(rows / 2, true);
  VOffscreenPainter painter(kWidth, kHeight, 32);
  int32_t step = 0;
  int64_t drawn = 0;
  for (auto _ : state) {
    const int32_t dy = view->RowScrollAmount(cells, 10);
    const int32_t y = top + (step++ % 50) * dy;
    cells->SetScrollPosition(0, y);
    painter.PushOrigin(0, -y);
    cells->DrawCells(painter, nullptr);
    painter.PopOrigin();
    drawn = cells->GetCellsDrawnLastPass();
  }
  state.counters["cells"] = double(drawn);
}

void BM_GridSelect(benchmark::State& state) {
  const int32_t rows = int32_t(state.range(0));
  auto view = NewGrid(rows);
  int32_t step = 0;
  for (auto _ : state) {
    const int32_t row = rows / 2 + (step++ % 40);
    view->SelectWholeRows(rows / 2, row - rows / 2 + 1, 0, 1, rows / 2, false);
    view->AddToSelection(VCellRange(3, row + 5, 4, row + 8), -1, -1, false);
    benchmark::DoNotOptimize(view->IsCellSelected(4, row + 6));
    benchmark::DoNotOptimize(view->RowAtY(view->GetRowTop(row, true), true));
  }
}

// A grid view of a long-integer, a real and a text column bound to arrays of the row count, and its
// selection array: the rows follow the arrays, and only the visible elements are read.
struct BoundGrid {
  explicit BoundGrid(int32_t rows) {
    LangValue& ids = engine.Array("ids", kLangLongArray, rows);
    for (int32_t i = 1; i <= rows; ++i) VEngine::SetArrayLong(ids, i, i);
    engine.Array("amounts", kLangRealArray, rows);
    LangValue& names = engine.Array("names", kLangTextArray, rows);
    VStr<31> name;
    name.FromCString("a name", kCharSetMac);
    for (int32_t i = rows - 100; i <= rows; ++i) VEngine::SetArrayText(names, i, name);
    const VRect place(0, 0, kWidth, kHeight);
    grid = std::make_unique<VGridView>(nullptr, &place);
    for (const char* array : {"ids", "amounts", "names"}) {
      VStr<31> text;
      text.FromCString(array, kCharSetMac);
      grid->AppendBoundColumn(text, text);
    }
    VStr<31> chosen;
    chosen.FromCString("chosen", kCharSetMac);
    grid->BindListBoxVariable(chosen);
    grid->SyncRowCount();
  }
  GridTestEngine engine;
  std::unique_ptr<VGridView> grid;
};

void BM_BoundGridRedraw(benchmark::State& state) {
  const int32_t rows = int32_t(state.range(0));
  BoundGrid bound(rows);
  VCellScrolledView* cells = bound.grid->GetCellsPane();
  const int32_t top = bound.grid->GetRowTop(rows - 30, true);
  cells->SetScrollPosition(0, top);
  VOffscreenPainter painter(kWidth, kHeight, 32);
  painter.PushOrigin(0, -top);
  for (auto _ : state) cells->DrawCells(painter, nullptr);
  state.counters["cells"] = double(cells->GetCellsDrawnLastPass());
}

void BM_BoundGridSelectAndSync(benchmark::State& state) {
  const int32_t rows = int32_t(state.range(0));
  BoundGrid bound(rows);
  int32_t step = 0;
  for (auto _ : state) {
    const int32_t row = rows / 2 + (step++ % 40);
    bound.grid->SetSelection(VCellRange(1, row, VCellRange::kOpenEnd, row + 3), 0, 1, row, false);
    benchmark::DoNotOptimize(bound.grid->SyncRowCount());
  }
}

}  // namespace

// The pixels of the painter that differ from the copy.
int64_t ChangedPixels(const VOffscreenPainter& painter, const std::vector<uint32_t>& before) {
  GdiFlush();
  const auto* bits = static_cast<const uint32_t*>(painter.GetBits());
  int64_t changed = 0;
  for (size_t i = 0; i < before.size(); ++i) changed += bits[i] != before[i];
  return changed;
}

std::vector<uint32_t> Copy(const VOffscreenPainter& painter) {
  GdiFlush();
  const auto* bits = static_cast<const uint32_t*>(painter.GetBits());
  return std::vector<uint32_t>(bits, bits + size_t(kWidth) * kHeight);
}

void BM_GridSplitBarStep(benchmark::State& state) {
  auto view = NewGrid(int32_t(state.range(0)));
  view->SplitPane(true, 1, 200, false, false);
  VOffscreenPainter painter(kWidth, kHeight, 32);
  view->Paint(painter);
  const VClic clic(300, 202, 0, false, false, false, false, false, 1, 0);
  VSplitDragger dragger(view.get(), clic, 200, 0, kHeight - 5, true);
  int32_t result = 0;
  dragger.BeginFeedback(painter, &result);
  dragger.DrawFeedback(painter, false);
  const std::vector<uint32_t> before = Copy(painter);
  dragger.TrackFeedback(painter, nullptr, nullptr, 0, 1, &result);
  state.counters["pixels"] = double(ChangedPixels(painter, before));
  int32_t direction = -1, moved = 0;
  for (auto _ : state) {
    dragger.TrackFeedback(painter, nullptr, nullptr, 0, direction, &result);
    if (++moved == 100) moved = 0, direction = -direction;
  }
  dragger.EndFeedback(painter, nullptr, &result);
}

void BM_GridSplitBarRelease(benchmark::State& state) {
  auto view = NewGrid(int32_t(state.range(0)));
  view->SplitPane(true, 1, 200, false, false);
  VOffscreenPainter painter(kWidth, kHeight, 32);
  int32_t at = 200, direction = 1;
  for (auto _ : state) {
    view->MoveBar(intptr_t((uint32_t(-at) << 16) | (uint32_t(direction) & 0xFFFF)));
    at += direction;
    if (at == 260 || at == 200) direction = -direction;
    for (VSplittedPane* pane : view->GetPanes()) {
      VCellScrolledView* cells = VCellView::CellsOf(pane);
      int32_t x = 0, y = 0;
      cells->GetScrollOrigin(&x, &y);
      painter.PushOrigin(pane->GetX() + cells->GetX() - x, pane->GetY() + cells->GetY() - y);
      cells->DrawCells(painter, nullptr);
      painter.PopOrigin();
    }
  }
  state.counters["bar"] = double(view->GetBars()->GetRowBarPosition(1));
}

BENCHMARK(BM_GridSplitBarStep)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_GridSplitBarRelease)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_BoundGridRedraw)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_BoundGridSelectAndSync)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_GridRedraw)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_GridScrollStep)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_GridSelect)->Arg(1000)->Arg(100000)->Arg(1000000);
