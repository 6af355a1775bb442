#include "app/dataentry/ANavigator.h"

#include <algorithm>
#include <string>

#include "app/dataentry/EntryActions.h"
#include "app/dataentry/RecordEntryContext.h"
#include "forms/runtime/FormDrawing.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "toolbox/dialogs/AIcon.h"
#include "toolbox/graphics/VPainter.h"

namespace {

constexpr int16_t kPageWidth = 78;
constexpr int16_t kPageHeight = 296;  // below the delete button
constexpr int16_t kNumberWidth = 70;
constexpr int16_t kNumberHeight = 16;
constexpr int16_t kDisabledIcon = 2;
constexpr int16_t kRecordMarkIcon = 692;

// The page palette, in the order its controls are built.
struct PictureButton {
  int16_t top, left, icon;
  uint8_t action;
};
constexpr PictureButton kPageMoves[] = {
    {3, 3, 686, kEntryActionAcceptNext},      {82, 54, 689, kEntryActionAcceptPrevious},
    {21, 38, 665, kEntryActionAcceptLast},    {33, 22, kRecordMarkIcon, 0},
    {56, 13, 668, kEntryActionAcceptFirst},
};
constexpr PictureButton kPageEnds[] = {
    {151, 38, 671, kEntryActionNextPage}, {151, 11, 674, kEntryActionPreviousPage},
    {200, 24, 683, kEntryActionAccept},   {235, 24, 680, kEntryActionCancel},
    {272, 24, 677, kEntryActionDelete},
};
constexpr int16_t kPositionLine = 122, kCountLine = 134, kNumbersLeft = 32;

}  // namespace

ANvPictureButton::ANvPictureButton(int16_t top, int16_t left, int16_t icon, uint8_t action)
    : ANavigatorControl(top, left),
      fNormal(VIcon::VIconFromResource(nullptr, icon)),
      fDisabled(VIcon::VIconFromResource(nullptr, int16_t(icon + kDisabledIcon))),
      fAction(action) {
  fNormal.SetPosition(left, top);
  fDisabled.SetPosition(left, top);
}

void ANvPictureButton::Draw(VPainter& painter) {
  VIcon& icon = fEnabled || fAction == 0 ? fNormal : fDisabled;
  painter.DrawIcon(icon, 0);
}

// A picture that carries no action is never hit; the others on their mask.
bool ANvPictureButton::HitTest(int16_t v, int16_t h) const {
  if (fAction == 0) return false;
  AIcon icon(fNormal.GetResourceNumber(), 0);
  return icon.HitTest(TbPoint{v, h}, TbRect{fTop, fLeft, int16_t(fTop + 16), int16_t(fLeft + 16)});
}

// The press arrives as one event from the process's queue: a press over the button is its click.
int16_t ANvPictureButton::TrackClick(int16_t v, int16_t h) { return HitTest(v, h) ? fAction : 0; }

// Accept (2) to the page steps (9) take the command states; cancel and the record mark stay enabled.
bool ANvPictureButton::UpdateState(RecordEntryContext&, const uint8_t* states) {
  if (fAction < kEntryActionAccept || fAction > kEntryActionPreviousPage) return false;
  const bool enabled = states[fAction] != 0;
  if (enabled == fEnabled) return false;
  fEnabled = enabled;
  return true;
}

bool ANvRecordNumber::UpdateState(RecordEntryContext& context, const uint8_t*) {
  const int16_t table = context.EntryTable();
  if (fShows == kShowSelectionSize) {
    fValue = SelectionSizeOf(table);
    return false;  // drawn again with the whole palette only
  }
  fValue = CurrentRecordOf(table) == kNewRecord ? -3 : SelectionPositionOf(table);
  if (fValue == fDrawn) return false;
  return true;
}

void ANvRecordNumber::Draw(VPainter& painter) {
  fDrawn = fValue;
  // The number's place ends at the strip's edge, which the form's content follows.
  const ObjectRect place{int16_t(fTop - kNumberHeight), int16_t(fLeft - 1), int16_t(fTop + 1),
                         int16_t(std::min<int>(fLeft + kNumberWidth, kPageWidth - 1))};
  painter.SetFillRGB(RGB(212, 208, 200));
  painter.FillRectCoords(place.left, place.top, place.right - place.left, place.bottom - place.top);
  // A new record has no position.
  if (fShows == kShowPosition && fValue < 0) return;
  const int32_t shown = fShows == kShowPosition ? fValue + 1 : fValue;
  RuntimeObjectRecord label;
  label.size = 10;
  DrawRecordText(painter, label, std::to_string(shown), place, 0);
}

void ANavigator::Attach(RecordEntryContext* context) {
  fContext = context;
  fWidth = BuildControls();
  context->SetContentLeft(int16_t(context->GetContentLeft() + fWidth));
  context->SetMinimumHeight(MinimumHeight());
  UpdateNavigator();
}

bool ANavigator::UpdateNavigator() {
  if (!fContext) return false;
  uint8_t states[kCommandStates];
  ComputeCommandStates(*fContext, states);
  bool changed = false;
  for (auto& control : fControls) changed = control->UpdateState(*fContext, states) || changed;
  return changed;
}

void ANavigator::DrawNavigator(VPainter& painter, int16_t height) {
  painter.SetFillRGB(RGB(212, 208, 200));
  painter.FillRectCoords(0, 0, fWidth, height);
  painter.SetFillRGB(RGB(128, 128, 128));
  painter.FillRectCoords(fWidth - 1, 0, 1, height);
  for (auto& control : fControls) control->Draw(painter);
}

int16_t ANavigator::ClickNavigator(int16_t v, int16_t h) {
  for (auto& control : fControls)
    if (control->Enabled() && control->HitTest(v, h)) return control->TrackClick(v, h);
  return 0;
}

int16_t ANv_Page::BuildControls() {
  for (const PictureButton& b : kPageMoves)
    fControls.push_back(std::make_unique<ANvPictureButton>(b.top, b.left, b.icon, b.action));
  fControls.push_back(std::make_unique<ANvRecordNumber>(kPositionLine, kNumbersLeft, kShowPosition));
  fControls.push_back(std::make_unique<ANvRecordNumber>(kCountLine, kNumbersLeft, kShowSelectionSize));
  for (const PictureButton& b : kPageEnds)
    fControls.push_back(std::make_unique<ANvPictureButton>(b.top, b.left, b.icon, b.action));
  return kPageWidth;
}

int16_t ANv_Page::MinimumHeight() const { return kPageHeight; }

std::unique_ptr<ANavigator> CreateNavigator(RecordEntryContext* context) {
  auto navigator = std::make_unique<ANv_Page>();
  navigator->Attach(context);
  return navigator;
}
