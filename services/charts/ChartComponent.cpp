/*
 * Receives every call into the component and sorts it by selector into start, end, area events and
 * numbered commands, the last going on to RunChartCommand. An area's data word ties the area to
 * its ChartRecord: the init event fills it, later events look the chart up through it, and the
 * deinit event frees the chart and zeroes it. Commands and area init do nothing until the start
 * selector has set the enabled flag in the shared state.
 */
#include "services/charts/ChartComponent.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "language/callback/EngineCallBack.h"
#include "language/callback/PluginWindows.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "services/charts/ChartCommands.h"
#include "services/charts/ChartDrawing.h"
#include "services/charts/ChartsState.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/LangValue.h"

namespace {

enum : int32_t { kStart = -1, kEnd = -2, kAreaEvent = 1 };
enum : int16_t {
  kEventUpdate = 6,
  kEventInit = 16,
  kEventDeinit = 17,
  kEventAfterOpening = 20,
  kEventDesignDrawing = 26,
  kEventDefaultSize = 50,
  kEventAskRefresh = 72,
};
constexpr uint32_t kAnswerDesignDrawn = 102;
constexpr uint16_t kAnswerDefaultSize = 121;
constexpr uint16_t kAnswerRedraw = 1;
constexpr int16_t kDefaultAreaHeight = 150, kDefaultAreaWidth = 300;

// Writes a length byte and then the characters, without a terminating zero; text beyond 255 bytes
// is cut. The buffer must hold the length plus one.
void SetPString(unsigned char* out, const std::string& text) {
  out[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(out + 1, text.data(), out[0]);
}

// The area's variable holds its chart's reference, which the language's chart commands name.
void PublishReference(int32_t reference) {
  const unsigned char* name = ThePluginWindows().areaVariableName;
  if (name[0] == 0) return;
  LangValue value{};
  value.tag = kLangLong;
  value.longValue = reference;
  EngineBlock b;
  std::memcpy(b.text, name, size_t(name[0]) + 1);
  // The engine gets the address of a local, which is valid only until this call returns.
  b.handle = reinterpret_cast<intptr_t>(&value);
  CallEngineFromComponent(kSelSetVariable, &b);
}

void DrawPlaceholder(const TbRect& rect) {
  TbRect r = rect;
  TbPenNormal();
  TbFrameRect(&r);
  unsigned char text[64];
  SetPString(text, kChartComponentName);
  TbMoveTo(int16_t(r.left + 4), int16_t(r.top + 14));
  TbDrawString(text);
}

void AreaEvent(void* parameters) {
  auto** block = static_cast<void**>(parameters);
  auto* event = static_cast<TbEventRecord*>(block[0]);
  const auto* rect = static_cast<const TbRect*>(block[1]);
  auto* areaData = static_cast<int32_t*>(block[3]);
  if (!event || !areaData) return;
  ChartsState& s = CurrentChartsState();
  if (event->what == kEventInit) {
    if (!s.enabled) return;
    const int32_t reference = NewHiddenChart();
    ChartRecord* chart = FindChart(reference);
    // Events for a hidden chart are ignored below, so an area's chart must be unhidden here.
    chart->hidden = false;
    chart->areaData = reference;
    if (rect) chart->areaRect = *rect;
    chart->tableNumber = int16_t(event->when & 0xFFFF);
    *areaData = reference;
    PublishReference(reference);
    return;
  }
  if (event->what == kEventDesignDrawing) {
    if (rect) DrawPlaceholder(*rect);
    event->message = kAnswerDesignDrawn;
    return;
  }
  if (event->what == kEventDefaultSize) {
    // The height goes in the high word and the width in the low one: 150 and 300 give 0x0096012C.
    event->message = (uint32_t(kDefaultAreaHeight) << 16) | uint32_t(kDefaultAreaWidth);
    event->modifiers = kAnswerDefaultSize;
    return;
  }
  ChartRecord* chart = *areaData > 0 ? FindChart(*areaData) : nullptr;
  if (!chart || chart->hidden) return;
  switch (event->what) {
    case kEventDeinit:
      // The data word is the key of the erase, so it is zeroed only afterwards. Clearing
      // currentChart keeps later commands from using a freed reference.
      s.charts.erase(*areaData);
      if (s.currentChart == *areaData) s.currentChart = 0;
      *areaData = 0;
      return;
    case kEventAfterOpening: event->message = 0; return;  // clicks go to the form: there is no editor to take them
    case kEventUpdate:
      if (rect) {
        chart->areaRect = *rect;
        DrawChart(*chart, *rect);
      }
      // After a redraw the refresh question answers 0 until the chart is marked changed again.
      chart->changed = false;
      return;
    case kEventAskRefresh:
      event->modifiers = chart->changed ? kAnswerRedraw : 0;
      return;
    default: return;
  }
}

}  // namespace

void ChartComponentEntry(int32_t selector, void* parameters, int32_t*, void* result) {
  ChartsState& s = CurrentChartsState();
  if (selector == kStart) {
    ResetChartsState();
    CurrentChartsState().enabled = true;
    if (result) std::memset(result, 0, sizeof(int32_t));
    return;
  }
  if (selector == kEnd) {
    ResetChartsState();
    return;
  }
  if (selector == 0 || selector < kEnd || selector > 32767) return;
  ++s.nesting;
  // Saved because the command may make another chart current, or dispose of this one, hence the
  // lookup before it is restored. An outermost call keeps the chart it chose.
  const int32_t outer = s.currentChart;
  if (selector == kAreaEvent) {
    if (parameters) AreaEvent(parameters);
  } else if (selector >= 2 && s.enabled) {
    RunChartCommand(selector, static_cast<void**>(parameters), result);
  }
  // A nested call leaves the outer call's chart current.
  if (s.nesting > 1 && outer != 0 && FindChart(outer)) s.currentChart = outer;
  --s.nesting;
}
