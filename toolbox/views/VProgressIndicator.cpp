/*
 * Measures and draws a progress gauge, and puts off showing one on a status bar until an operation
 * has run for a given delay. The gauge turns the reported amount into a filled width and works out
 * the next amount worth a redraw. The delayed reporter adds up early amounts, then opens the
 * status bar's progress once, passes the sum on and forwards later amounts directly. Its
 * destructor closes what it opened.
 */
#include "toolbox/views/VProgressIndicator.h"

#include <algorithm>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VStatusBar.h"

namespace {

constexpr int32_t kBarWidth = 158;
// The label starts at 164, so this leaves 5 pixels after it: a label 80 wide gives a gauge of 249.
constexpr int32_t kLabelGap = 169;
constexpr int32_t kLabelAt = 164;
constexpr int32_t kTextColour = 25;
constexpr int16_t kTextFont = 1;

}  // namespace

VProgressIndicator::VProgressIndicator(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t listNumber,
                                       int16_t index, int32_t maximum)
    : VControl(parent, 0), fMaximum(maximum) {
  if (file) file->GetIndString(fLabel, listNumber, index);
  int32_t width = 0;
  if (painter) {
    painter->SetTextColor(kTextColour);
    painter->SetFontByNumber(kTextFont);
    width = int32_t(painter->GetTextWidth(fLabel));
  }
  SetSize(width + kLabelGap, GetHeight(), kRedrawNone);
}

void VProgressIndicator::Advance(int32_t amount) {
  // With a maximum of 1000, an amount of 10 fills 10 * 158 / 1000 = 1 pixel and sets the next
  // threshold to 1000 * 2 / 158 = 12. Amounts up to 12 then return at once, and 13 fills the
  // second pixel.
  fCurrent += amount;
  if (fCurrent <= fNextRedraw) return;
  fCurrent = std::max(0, std::min(fCurrent, fMaximum));
  if (fMaximum <= 0) return;  // nothing to measure against: the bar stays as it is
  // The products are 64-bit because a 32-bit one would overflow for amounts above about 13.5
  // million.
  fFilled = int32_t(int64_t(fCurrent) * kBarWidth / fMaximum);
  fNextRedraw = int32_t(int64_t(fMaximum) * (fFilled + 1) / kBarWidth);
  if (IsVisible() && !IsHidden()) Invalidate(kRedrawNow);
}

void VProgressIndicator::Finish() {
  // Fills the bar whatever amount was reported, even when the maximum is 0 and Advance never moves
  // it.
  fFilled = kBarWidth;
  if (IsVisible() && !IsHidden()) Invalidate(kRedrawNow);
}

void VProgressIndicator::Draw(VPainter& painter) {
  const uint8_t mode = GetDrawMode();
  if (mode >= 2) return;
  const VRect whole(0, 0, GetWidth(), GetHeight());
  DrawLookElement(painter, kElementFace, kElementNormal, nullptr, &whole, nullptr);
  const VRect sunken = mode == 0 ? VRect(1, 1, 160, GetHeight() - 4) : whole;
  DrawLookElement(painter, kElementSunkenEdge, kElementNormal, nullptr, &sunken, nullptr);
  if (mode != 0) return;
  const VRect bar(1, 2, fFilled, GetHeight() - 6);
  if (fFilled > 0) DrawLookElement(painter, kElementProgressFill, 0, nullptr, &bar, nullptr);
  painter.SetTextColor(kTextColour);
  painter.SetFontByNumber(kTextFont);
  painter.MovePenTo(kLabelAt, GetHeight() - 6, true);
  painter.DrawString(fLabel);
}

VStatusBarProgressIndicator::VStatusBarProgressIndicator(VStatusBar* bar, VResourceFile* file, int16_t listNumber,
                                                         int16_t index, int32_t maximum, uint32_t delayTicks)
    : fStatusBar(bar && bar->IsVisible() ? bar : nullptr),
      fFile(file),
      fListNumber(listNumber),
      fIndex(index),
      fMaximum(maximum),
      fDeadline(VSystem::GetTicks() + delayTicks) {}

VStatusBarProgressIndicator::~VStatusBarProgressIndicator() {
  if (fStarted && fStatusBar) fStatusBar->EndProgress();
}

bool VStatusBarProgressIndicator::Progress(int32_t amount) {
  if (!fStatusBar) return false;
  if (fStarted) {
    // The signed difference keeps the test right when the tick counter wraps: with a deadline of
    // 0x10 and ticks at 0xFFFFFFF8 it is -24, so the delay is not over.
    fStatusBar->UpdateProgress(amount);
  } else if (int32_t(VSystem::GetTicks() - fDeadline) > 0) {
    // Past the delay: the gauge shows what was reported before it too.
    fStatusBar->BeginProgress(fFile, fListNumber, fIndex, fMaximum);
    fStatusBar->UpdateProgress(fPending + amount);
    fStarted = true;
  } else {
    fPending += amount;
  }
  // This reporter never asks the operation to stop.
  return false;
}
