/*
 * Hosts a chart area in a new window and then drives the chart component through numbered
 * commands, with arguments passed as pointers in a Block. Both openers follow one order: window,
 * area reference, plot, options for the type, then a redraw. They share the window count in the
 * charts state, which NextChartWindowBounds reads to stagger the windows.
 */
#include "services/charts/ChartWindows.h"

#include <algorithm>
#include <vector>

#include "language/callback/PluginWindows.h"
#include "language/commands/ChartComponentAccess.h"
#include "language/commands/ChartTypeMapping.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "services/charts/ChartComponent.h"
#include "services/charts/ChartsState.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VEngine.h"

namespace {

constexpr int16_t kChartWindowKind = 8;
constexpr int16_t kOffScreen = 3000;
constexpr int16_t kInset = 10, kStaggerH = 10, kStaggerV = 18;
// Handed to the dialog command as its starting result: being other than 0, it counts as a cancel
// if the component leaves the result alone.
constexpr int32_t kNoAnswer = 11;

// A command's parameter block of numbers and arrays, kept alive with it.
class Block {
 public:
  // pointers_ holds addresses of elements in longs_, so longs_ must not reallocate. The reserve
  // allows 16 numbers in a block; one more could leave the earlier pointers dangling.
  Block() { longs_.reserve(16); }
  Block& L(int32_t v) { longs_.push_back(v), pointers_.push_back(&longs_.back()); return *this; }
  // The array is not copied: it must outlive the call to Run, and the component works on the
  // caller's own object.
  Block& A(ChartArray* a) { pointers_.push_back(a); return *this; }
  Block& T(const unsigned char* text) { pointers_.push_back(const_cast<unsigned char*>(text)); return *this; }
  int32_t Run(int32_t command, int32_t initial = 0) {
    int32_t result = initial;
    ChartComponentEntry(command, pointers_.data(), nullptr, &result);
    return result;
  }

 private:
  std::vector<int32_t> longs_;
  std::vector<void*> pointers_;
};

// The port current when a chart window opens is current again however it ends.
struct SavedPort {
  TbPort* port = TbGetPort();
  ~SavedPort() { TbSetPort(port); }
};

void OffsetRect(TbRect* r, int16_t dh, int16_t dv) {
  r->left = int16_t(r->left + dh), r->right = int16_t(r->right + dh);
  r->top = int16_t(r->top + dv), r->bottom = int16_t(r->bottom + dv);
}

void InvalidateWindow(TbWindowPtr window) {
  const TbRect everything{-32000, -32000, 32000, 32000};
  TbInvalWindowRect(window, &everything);
}

}  // namespace

TbRect NextChartWindowBounds() {
  TbRect screen{};
  VSystem::GetScreenBounds(&screen);
  // The stagger starts over after ten windows. On a screen 800 by 600 with n = 3, the rectangle
  // moves to 40..820 by 64..644 and is then pulled back to 20..800 by 20..600.
  const int16_t n = int16_t(CurrentChartsState().chartWindowCount % 10);
  TbRect r = screen;
  r.left = int16_t(r.left + kInset), r.top = int16_t(r.top + kInset);
  r.right = int16_t(r.right - kInset), r.bottom = int16_t(r.bottom - kInset);
  OffsetRect(&r, int16_t(kStaggerH * n), int16_t(kStaggerV * n));
  // The right and bottom edges stay on the screen.
  OffsetRect(&r, int16_t(std::min(0, screen.right - r.right)), int16_t(std::min(0, screen.bottom - r.bottom)));
  return r;
}

void SetChartDefaults(int32_t area) {
  // A temporary Block lives to the end of its statement, so its pointers stay valid throughout
  // Run.
  Block().L(area).Run(4);
  Block().L(area).L(0).L(1).Run(25);
  for (int32_t option : {1, 2, 3, 6, 9}) Block().L(area).L(option).L(0).Run(24);
  Block().L(area).L(-1).L(-1).L(-1).L(0).Run(105);
}

void OpenChartWindow(int16_t table, int32_t type, int16_t xField, const int32_t* yFields, int32_t count,
                     bool skipChecks) {
  // Declared first so that the port is put back on each of the returns below.
  SavedPort saved;
  if (!skipChecks && !VEngine::IsTableVisible(table, false)) return;
  TbRect bounds = NextChartWindowBounds();
  const bool withData = type != 0 && xField != 0 && yFields && count > 0;
  // The window opens 3000 pixels to the left while the user has yet to answer, and is moved back
  // by the same amount once a chart is made.
  if (!withData) OffsetRect(&bounds, -kOffScreen, 0);
  unsigned char areaName[32];
  // sizeof counts the name's closing zero, which is not copied; that one makes up for the percent
  // sign, so the length byte comes out right.
  areaName[0] = uint8_t(sizeof kChartComponentName);
  areaName[1] = '%';
  std::copy(kChartComponentName, kChartComponentName + sizeof kChartComponentName - 1, areaName + 2);
  const unsigned char title[1] = {0};
  TbWindowPtr window = OpenPluginWindow(areaName, bounds, title, kChartWindowKind, true);
  const PluginWindowEntry* entry = PluginWindowAt(FindPluginAreaIndex(window));
  // Without an entry there is no area to send commands to, and the window is not counted.
  if (!entry) return;
  ++CurrentChartsState().chartWindowCount;
  const int32_t area = entry->areaData;
  if (!withData) {
    const int32_t answer = Block().L(area).L(table).Run(500, kNoAnswer);
    InvalidateWindow(window);
    UpdatePluginWindow(window);
    if (answer != 0) {
      ClosePluginWindow(window, true);
      return;
    }
    TbMoveWindow(window, int16_t(bounds.left + kOffScreen), bounds.top, false);
    Block().L(area).L(-1).L(-1).L(-1).L(0).Run(105);
    return;
  }
  int32_t mapped = type;
  int16_t variant = 0;
  // Replaces the language's type in mapped with the component's and sets the variant; the tests
  // below use these, not type.
  MapChartType(&mapped, &variant);
  ChartArray fields;
  fields.type = 16;
  for (int32_t i = 0; i < count; ++i) fields.numbers.push_back(yFields[i]);
  const int32_t plot = Block().L(area).L(mapped).L(2).L(1).L(table).L(xField).A(&fields).Run(26);
  if (plot == 0) return;
  // Variant 0 keeps the options the plot came with; another variant is sent as the second of four
  // option values.
  if (variant != 0) {
    ChartArray options;
    options.type = 16;
    options.numbers = {0, double(variant), 100, 50};
    Block().L(area).L(plot).A(&options).Run(87);
  }
  // Tests the mapped code: 6 is kChartPie.
  if (mapped == 6) {
    const unsigned char empty[1] = {0};
    Block().L(area).L(plot).L(1).L(2).L(0).T(empty).Run(109);
  }
  // The chart changed after the window's first drawing: it is drawn again at once.
  InvalidateWindow(window);
  UpdatePluginWindow(window);
}

void OpenReportChartWindow(const std::vector<std::string>& categories, const std::vector<std::string>& series,
                           const std::vector<double>& values, int32_t kind) {
  // No table is involved here, so there is no visibility check; the data comes ready in the
  // arguments.
  SavedPort saved;
  unsigned char areaName[32];
  areaName[0] = uint8_t(sizeof kChartComponentName);
  areaName[1] = '%';
  std::copy(kChartComponentName, kChartComponentName + sizeof kChartComponentName - 1, areaName + 2);
  const unsigned char title[1] = {0};
  TbWindowPtr window = OpenPluginWindow(areaName, NextChartWindowBounds(), title, kChartWindowKind, true);
  const PluginWindowEntry* entry = PluginWindowAt(FindPluginAreaIndex(window));
  if (!entry) return;
  ++CurrentChartsState().chartWindowCount;
  const int32_t area = entry->areaData;
  int32_t mapped = kind;
  int16_t variant = 0;
  MapChartType(&mapped, &variant);
  ChartArray labels, names, numbers;
  labels.type = names.type = 21;
  labels.texts = categories;
  names.texts = series;
  numbers.type = 14;
  numbers.numbers = values;
  // The values go in as one flat run, series after series: two series over three categories take
  // six numbers, the first three for the first series.
  const int32_t plot = Block().L(area).L(mapped).L(2).A(&labels).A(&names).A(&numbers).Run(27);
  // Each follow-up command depends on a plot having been made; the redraw at the end happens
  // either way.
  if (plot != 0) Block().L(area).L(-1).L(-1).L(-1).L(0).Run(105);
  if (plot != 0 && variant != 0) {
    ChartArray options;
    options.type = 16;
    options.numbers = {0, double(variant), 100, 50};
    Block().L(area).L(plot).A(&options).Run(87);
  }
  if (plot != 0 && mapped == 6) {
    const unsigned char empty[1] = {0};
    Block().L(area).L(plot).L(1).L(2).L(0).T(empty).Run(109);
  }
  InvalidateWindow(window);
  UpdatePluginWindow(window);
}
