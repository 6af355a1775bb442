/*
 * Draws two gauges for a process: a scrolling load curve with a strip of state colours beneath it,
 * and a column of lit bars with a percentage. SetSamples and SetValue store new readings and
 * invalidate the view, and DrawContent paints from what was stored. Pressing the mouse on the
 * curve creates a dragger owned by the scope; it turns its position into a number of samples back
 * and asks the scope for that sample's state. The bar gauge runs its help tip from Idle.
 */
#include "services/debugger/ActivityGauges.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/porting/TbQuickDraw.h"
#include "toolbox/dialogs/AControlViews.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/HelpTip.h"

namespace {

// Multiplying by 257 spreads an 8-bit level over 16 bits: 255 * 257 is 0xFFFF, and 50 * 257 is
// 12850.
constexpr TbRGBColor kGrid{0, 50 * 257, 0};
constexpr TbRGBColor kCurve{0, 200 * 257, 0};
constexpr TbRGBColor kUnlit{0, 100 * 257, 0};
constexpr TbRGBColor kLit{0, 0xFFFF, 0};
constexpr TbRGBColor kPeak{0xFFFF, 0xFFFF, 0};
constexpr TbRGBColor kBlack{0, 0, 0};
constexpr int16_t kGridStep = 6;
// Counted in SetValue calls, not in time.
constexpr int16_t kPeakHold = 9;

void Fore(const TbRGBColor& c) { TbRGBForeColor(&c); }

void Line(int16_t h1, int16_t v1, int16_t h2, int16_t v2) {
  TbMoveTo(h1, v1);
  TbLineTo(h2, v2);
}

}  // namespace

// The state is the index into the table, so the order of the rows matters. A state outside the
// table gives dark grey.
TbRGBColor ProcessStateColor(int16_t state) {
  static constexpr TbRGBColor kStates[] = {
      {0, 0xFFFF, 0},           // executing
      {0xFFFF, 0xFFFF, 0},      // delayed
      {0, 0x8000, 0xFFFF},      // waiting for an event
      {0xFFFF, 0x8000, 0},      // waiting for input or output
      {0xFFFF, 0, 0xFFFF},      // waiting for a flag
      {0xFFFF, 0, 0},           // paused
      {0x8000, 0x8000, 0x8000}  // hidden
  };
  if (state >= 0 && state < int16_t(std::size(kStates))) return kStates[state];
  return TbRGBColor{0x4000, 0x4000, 0x4000};
}

// Gives the text for a state and, when colour is not null, its colour. A process number outside 1
// to ProcessCount() gives an empty text and black. withText suppresses only the names of states 0
// to 6; the two later texts come back regardless.
std::string ProcessStateText(int16_t state, int16_t process, TbRGBColor* colour, bool withText) {
  if (colour) *colour = TbRGBColor{0, 0, 0};
  if (state == kNoProcessState || process < 1 || process > ProcessCount()) return {};
  constexpr int16_t kKnownStates = 7;
  if (state >= 0 && state < kKnownStates) {
    if (colour) *colour = ProcessStateColor(state);
    return withText ? TbIndText(kProcessStatesList, int16_t(state + 1)) : std::string();
  }
  if (state == kProcessStateNotAlive) return TbIndText(kProcessStatesList, kKnownStates + 1);
  if (colour) *colour = ProcessStateColor(kKnownStates);
  return "Not created yet";
}

TROscilloscope::~TROscilloscope() { delete fDragger; }

void TROscilloscope::SetSamples(const std::vector<int16_t>& states, const std::vector<int32_t>& loads, int16_t index,
                                int32_t current, uint32_t elapsedSeconds, int32_t recorded, int16_t process) {
  fRecorded = recorded;
  fProcess = process;
  fStates = states;
  fLoads = loads;
  fIndex = index;
  fCurrent = current;
  // The phase moves the grid left by one pixel per second and wraps at the grid step: phase 4 plus
  // 3 seconds gives 1, so the first vertical line goes from x = 2 to x = 5.
  fPhase = int16_t((fPhase + elapsedSeconds) % kGridStep);
  Invalidate();
}

void TROscilloscope::DrawContent() {
  const TbRect r = fBounds;
  const int16_t w = int16_t(r.right - r.left), h = int16_t(r.bottom - r.top);
  Fore(kBlack);
  TbPaintRect(&r);
  TbPenNormal();
  Fore(kGrid);
  for (int16_t x = int16_t(kGridStep - fPhase); x < w; x = int16_t(x + kGridStep))
    Line(int16_t(r.left + x), r.top, int16_t(r.left + x), int16_t(r.bottom - 1));
  for (int16_t y = kGridStep; y < h; y = int16_t(y + kGridStep)) Line(r.left, int16_t(r.top + y), int16_t(r.right - 1), int16_t(r.top + y));

  const int16_t baseline = int16_t(r.top + h - 13);
  Fore(kCurve);
  // A dot of 4 by 4 pixels, centred on the baseline at load 0 and raised one pixel for every two
  // units of fCurrent.
  const TbRect marker{int16_t(r.top + h - fCurrent / 2 - 15), int16_t(r.left + w - 10), int16_t(r.top + h - fCurrent / 2 - 11),
                      int16_t(r.left + w - 6)};
  TbPaintOval(&marker);
  // Newest sample first, one pixel each, leftwards; equal heights join, a change is a vertical step.
  const int32_t size = int32_t(std::min(fLoads.size(), fStates.size()));
  // The samples form a ring in elements 1 to history; element 0 is never read, hence one less than
  // the size.
  const int32_t history = size - 1;
  int16_t x = int16_t(w - 9);
  int32_t index = fIndex;
  int16_t lastY = baseline;
  for (int32_t n = 0; x >= 0 && history > 0 && n < history; ++n, --x) {
    // Stepping below 1 goes on at the ring's far end. With a history of 60 and fIndex 2, the order
    // is 2, 1, 60, 59.
    if (index < 1 || index > history) index = history;
    const int16_t y = int16_t(baseline - HeightOfLoad(std::max(0, fLoads[size_t(index)])));
    if (n > 0 && y != lastY) Line(int16_t(r.left + x + 1), lastY, int16_t(r.left + x + 1), y);
    Line(int16_t(r.left + x), y, int16_t(r.left + x), y);
    lastY = y;
    --index;
  }
  // Columns left of the oldest sample get a flat line at zero load.
  if (x >= 0) Line(r.left, baseline, int16_t(r.left + x), baseline);

  // The states along the bottom, each run in its colour.
  TbPenSize(1, 3);
  // Starts at the same column and index as the curve, so each colour stands under its own sample.
  x = int16_t(w - 9);
  index = fIndex;
  for (int32_t n = 0; x >= 0 && history > 0 && n < history; ++n, --x) {
    if (index < 1 || index > history) index = history;
    const TbRGBColor c = ProcessStateColor(fStates[size_t(index)]);
    Fore(c);
    Line(int16_t(r.left + x), int16_t(r.top + h - 7), int16_t(r.left + x), int16_t(r.top + h - 7));
    --index;
  }
  TbPenNormal();
  Fore(kLit);
  TbFrameRect(&r);
  if (fDragger) fDragger->Draw(r);
  TbForeColor(kClassicBlack);
}

// The state recorded the given number of samples before the newest, or -1 when there is none. A
// negative fRecorded sets no limit; otherwise only that many samples count as recorded. With a
// history of 60 and fIndex 2, five back is -3, which wraps to 57.
int16_t TROscilloscope::StateBack(int32_t back) const {
  const int32_t history = int32_t(std::min(fLoads.size(), fStates.size())) - 1;
  if (back < 0 || history <= 0 || back >= history || (fRecorded >= 0 && back >= fRecorded)) return -1;
  int32_t index = fIndex - back;
  while (index < 1) index += history;
  return fStates[size_t(index)];
}

// The dragger lives from press to release. A press first deletes any dragger left over, so there
// is at most one.
void TROscilloscope::Click(TbPoint point, uint16_t, bool mouseUp) {
  if (mouseUp) {
    delete fDragger;
    fDragger = nullptr;
    Invalidate();
    return;
  }
  delete fDragger;
  fDragger = new TRItemDragger(*this, int16_t(point.h - fBounds.left - 9));
  if (fWindow) fWindow->SetTracking(true);
  Invalidate();
}

void TROscilloscope::TrackMouse(TbPoint point) {
  if (!fDragger) return;
  fDragger->MoveTo(int16_t(point.h - fBounds.left - 9));
  Invalidate();
}

TRItemDragger::TRItemDragger(TROscilloscope& scope, int16_t position) : fScope(scope) {
  const TbRect& b = scope.GetBounds();
  // The same column as the newest sample in the scope's DrawContent, width - 9. The floor of 0
  // keeps the clamp's range valid in a narrow view.
  fLimit = int16_t(std::max(0, b.right - b.left - 9));
  fPosition = std::clamp<int16_t>(position, 0, fLimit);
  MakeLabel();
}

// A position outside the range is ignored, so the line stays where it last was; the constructor
// clamps instead.
void TRItemDragger::MoveTo(int16_t x) {
  if (x < 0 || x > fLimit) return;
  fPosition = x;
  MakeLabel();
}

// One pixel is one sample: in a view 109 wide the limit is 100, and position 97 means 3 samples
// back.
int32_t TRItemDragger::SamplesBack() const { return fLimit - fPosition; }

void TRItemDragger::MakeLabel() {
  // Lies outside the known states 0 to 6, so a position without a sample does not get the name of
  // one of them.
  constexpr int16_t kBeyondHistory = 7;
  const int16_t state = fScope.StateBack(SamplesBack());
  fLabel = ProcessStateText(state < 0 ? kBeyondHistory : state, fScope.Process(), nullptr, true);
}

void TRItemDragger::Draw(const TbRect& r) const {
  constexpr TbRGBColor kMark{125 * 257, 125 * 257, 125 * 257};
  Fore(kMark);
  const int16_t x = int16_t(r.left + fPosition);
  Line(x, r.top, x, int16_t(r.bottom - 1));
  if (fLabel.empty()) return;
  // The label beside the line, on the side where it fits, in a text the window's buttons do not take.
  const KeptPortTextState kept;
  TbTextFont(0);
  TbTextSize(9);
  const int16_t width = int16_t(TbTextWidth(fLabel.data(), 0, int16_t(std::min<size_t>(fLabel.size(), 200))) + 4);
  // With r from 0 to 100, x = 70 and a width of 40, the right side would end at 113, so the label
  // starts at 27 instead.
  const int16_t left = x + 3 + width <= r.right ? int16_t(x + 3) : int16_t(std::max<int>(r.left, x - 3 - width));
  const TbRect box{int16_t(r.top + 2), left, int16_t(r.top + 14), int16_t(left + width)};
  Fore(kBlack);
  TbPaintRect(&box);
  Fore(kMark);
  TbFrameRect(&box);
  TbMoveTo(int16_t(left + 2), int16_t(box.bottom - 3));
  TbDrawText(fLabel.data(), 0, int16_t(std::min<size_t>(fLabel.size(), 200)));
}

void TRLed::SetValue(int32_t value, int32_t totalLoad, int16_t stateWord) {
  fValue = std::max(0, value);
  // Has to be set before LitPairs, which divides by it.
  fFullScale = FullScale(totalLoad);
  fStateWord = stateWord;
  const int16_t lit = LitPairs();
  // A higher reading replaces the peak at once. Otherwise a peak stays for ten calls, counting the
  // one that set it, and the eleventh takes the current reading even if lower. An equal reading
  // does not renew the hold.
  if (fPeakHeld > kPeakHold || lit > fPeak) {
    fPeak = lit;
    fPeakHeld = 0;
  }
  ++fPeakHeld;
  Invalidate();
}

// Moves the tip through none, waiting, shown and expired; leaving the bounds resets it to none, so
// an expired tip returns only after the pointer has left. The window's port is set for reading the
// mouse and the previous one put back at the end.
bool TRLed::Idle() {
  TbPort* port = GetPortOfWindow();
  if (!port || !IsVisible()) return false;
  TbPort* saved = TbGetPort();
  TbSetPort(port);
  TbPoint mouse{};
  TbGetMouse(&mouse);
  const bool inside = TbPtInRect(mouse, &fBounds);
  const uint32_t now = TbTickCount(), delay = uint32_t(VSystem::GetTipDelay());
  if (!inside) {
    if (fTip == kTipShown && HelpTipShown()) HideHelpTip(false);
    fTip = kTipNone;
  } else if (fTip == kTipNone) {
    fTip = kTipWaiting;
    // With no tip on screen the first one comes at once.
    fTipStart = HelpTipShown() ? now : now - delay;
  } else if (fTip == kTipWaiting && now - fTipStart >= delay) {
    // A Pascal string with its length, 9, in front. The literal is split because the C of CPU is a
    // hex digit and would otherwise join the escape.
    static const unsigned char kTipText[] = "\x09" "CPU Usage";
    ShowHelpTip(kTipText, fBounds, 0, 0);
    fTip = kTipShown;
    fTipStart = now;
  } else if (fTip == kTipShown && now - fTipStart >= 10 * delay) {
    if (HelpTipShown()) HideHelpTip(false);
    fTip = kTipExpired;
  }
  TbSetPort(saved);
  return false;
}

// Marks the tip as shown without opening it, so a press cancels a waiting tip while the pointer
// stays inside.
void TRLed::Click(TbPoint, uint16_t, bool mouseUp) {
  if (mouseUp) return;
  fTip = kTipShown;
  fTipStart = TbTickCount();
  Invalidate();
}

// Bars are 4 pixels apart, starting 20 above the bottom. A height of 60 gives 10 pairs, the top
// one 4 pixels below the edge; below 23 there is no room for one.
int16_t TRLed::Pairs() const {
  const int16_t h = int16_t(fBounds.bottom - fBounds.top);
  return h - 20 > 2 ? int16_t((h - 23) / 4 + 1) : 0;
}

// The index of the highest lit pair, not a count: half load on 10 pairs gives 5, which lights
// pairs 0 to 5, and pair 0 is lit even at zero. The 64-bit product avoids overflow.
int16_t TRLed::LitPairs() const {
  const int16_t n = Pairs();
  if (n == 0) return 0;
  return int16_t(std::min<int64_t>(int64_t(n) * fValue / fFullScale, n - 1));
}

int32_t TRLed::Percent() const { return std::clamp<int32_t>(int32_t(int64_t(fValue) * 100 / fFullScale), 0, 100); }

void TRLed::DrawContent() {
  const TbRect r = fBounds;
  const int16_t h = int16_t(r.bottom - r.top);
  const int16_t centre = int16_t(r.left + (r.right - r.left) / 2);
  Fore(kBlack);
  TbPaintRect(&r);
  TbPenSize(1, 3);
  const int16_t n = Pairs();
  const int16_t lit = LitPairs();
  for (int16_t i = 0; i < n; ++i) {
    // The peak is tested first so that it shows in yellow even within the lit range.
    Fore(i == fPeak ? kPeak : i <= lit ? kLit : kUnlit);
    const int16_t y = int16_t(r.top + h - 20 - 4 * i);
    Line(int16_t(centre - 12), y, int16_t(centre - 2), y);
    Line(int16_t(centre + 2), y, int16_t(centre + 12), y);
  }
  TbPenNormal();
  Fore(kLit);
  TbFrameRect(&r);
  Fore(fStateWord == 0 ? kLit : kPeak);
  const std::string text = std::to_string(Percent()) + " %";
  // Percent is clamped to 100, so the text has at most 5 characters and fits behind the length
  // byte.
  unsigned char p[16];
  p[0] = uint8_t(text.size());
  std::memcpy(p + 1, text.data(), text.size());
  {
    const KeptPortTextState kept;
    TbTextFont(0);
    TbTextSize(9);
    TbMoveTo(int16_t(centre - TbStringWidth(p) / 2), int16_t(r.bottom - 5));
    TbDrawString(p);
  }
  TbForeColor(kClassicBlack);
}
