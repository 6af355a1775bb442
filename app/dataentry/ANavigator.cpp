#include "app/dataentry/ANavigator.h"

#include <algorithm>
#include <string>

#include "app/dataentry/EntryActions.h"
#include "app/dataentry/RecordEntryContext.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/MeasuringPort.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/VFormWindow.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientRecordServices.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/dialogs/AIcon.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/InputWrappers.h"

namespace {

constexpr int16_t kPageWidth = 78;
constexpr int16_t kPageHeight = 296;  // below the delete button
constexpr int16_t kNumberWidth = 70;
constexpr int16_t kNumberHeight = 16;
constexpr int16_t kPressedIcon = 1, kDisabledIcon = 2;
constexpr int16_t kIconSize = 16;
// The pushed buttons' palettes: the buttons 30 pixels apart, 20 high, 10 from the edges.
constexpr int16_t kButtonTop = 10, kButtonStep = 30, kButtonLeft = 10, kButtonHeight = 20;
constexpr int16_t kTitleMargin = 20;
constexpr int16_t kSystemFont = 0, kApplicationFont = 1;
constexpr int16_t kRecordMarkIcon = 692;
// The string lists of the push buttons' titles.
constexpr int16_t kSearchTitles = 151, kSearchButtons = 32, kDialogButtons = 28;
constexpr int16_t kListButtons = 26, kListDone = 4;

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

// Follows a press in the window until the mouse is released, telling `show` each time the mouse
// enters or leaves the control; whether it was released over it. A press whose release has already
// come (both were queued before the press was taken) ends where that release's event says.
template <typename Over, typename Show>
bool FollowPress(int16_t v, int16_t h, TbWindowPtr window, Over over, Show show) {
  TbPoint point{v, h};
  bool inside = over(point);
  if (!window) return inside;
  if (!IsMouseButtonPressed()) {
    TbEventRecord up{};
    // The release ends this press wherever it went: it is taken from the process's events, or from
    // the screen's before they are given to a process.
    if (!TbGetNextEvent(kTbMouseUpMask, &up) && !TbOwnGetNextEvent(kTbMouseUpMask, &up)) return inside;
    point = up.where;
    TbPortGlobalToLocal(&window->port, &point);
    return over(point);
  }
  show(inside);
  for (;;) {
    TbPoint now{};
    const bool down = GetMouseAndButtonInPort(window, &now);
    if (!down) break;
    const bool moved = now.v != point.v || now.h != point.h;
    point = now;
    if (over(point) != inside) show(inside = !inside);
    if (!moved) HostWaitOneTick();
  }
  if (inside) show(false);
  return inside;
}

// Draws a control at once in the window's port, outside the window's update.
void DrawNow(TbWindowPtr window, ANavigatorControl& control) {
  VPainter painter(TbGetPortHDCOf(&window->port), false);
  control.Draw(painter);
}

int16_t TitleWidth(const unsigned char* title, uint8_t face) {
  TbTextFont(kApplicationFont);
  TbTextSize(0);
  TbTextFace(face);
  return TbStringWidth(title);
}

}  // namespace

ANvPictureButton::ANvPictureButton(int16_t top, int16_t left, int16_t icon, uint8_t action)
    : ANavigatorControl(top, left),
      fNormal(VIcon::VIconFromResource(nullptr, icon)),
      fPressedIcon(VIcon::VIconFromResource(nullptr, int16_t(icon + kPressedIcon))),
      fDisabled(VIcon::VIconFromResource(nullptr, int16_t(icon + kDisabledIcon))),
      fAction(action) {
  fNormal.SetPosition(left, top);
  fPressedIcon.SetPosition(left, top);
  fDisabled.SetPosition(left, top);
}

void ANvPictureButton::Draw(VPainter& painter) {
  VIcon& icon = !fEnabled && fAction != 0 ? fDisabled : fPressed ? fPressedIcon : fNormal;
  painter.DrawIcon(icon, 0);
}

// A picture that carries no action is never hit; the others on their mask.
bool ANvPictureButton::HitTest(int16_t v, int16_t h) const {
  if (fAction == 0) return false;
  AIcon icon(fNormal.GetResourceNumber(), 0);
  return icon.HitTest(TbPoint{v, h}, TbRect{fTop, fLeft, int16_t(fTop + kIconSize), int16_t(fLeft + kIconSize)});
}

int16_t ANvPictureButton::TrackClick(int16_t v, int16_t h, TbWindowPtr window) {
  const bool released = FollowPress(
      v, h, window, [this](TbPoint p) { return HitTest(p.v, p.h); },
      [this, window](bool pressed) {
        SetPressed(pressed);
        DrawNow(window, *this);
      });
  return released ? fAction : 0;
}

ANvButton::ANvButton(int16_t top, int16_t left, int16_t width, int16_t height, uint8_t action,
                     const unsigned char* title)
    : ANavigatorControl(top, left), fWidth(width), fHeight(height), fAction(action) {
  const uint8_t length = title[0] < sizeof fTitle - 1 ? title[0] : uint8_t(sizeof fTitle - 1);
  fTitle[0] = length;
  std::copy_n(title + 1, length, fTitle + 1);
}

bool ANvButton::HitTest(int16_t v, int16_t h) const {
  return v >= fTop && v < fTop + fHeight && h >= fLeft && h < fLeft + fWidth;
}

// Without a look the button is a framed box with its title.
void ANvButton::Draw(VPainter& painter) {
  const ObjectRect rect{fTop, fLeft, int16_t(fTop + fHeight), int16_t(fLeft + fWidth)};
  if (fForm && DrawLookPushButton(painter, *fForm, rect, fTitle, fAction == kEntryActionAccept)) return;
  painter.SetFillRGB(RGB(255, 255, 255));
  painter.FillRectCoords(fLeft, fTop, fWidth, fHeight);
  painter.SetFillRGB(RGB(0, 0, 0));
  painter.FrameRectCoords(fLeft, fTop, fWidth, fHeight);
  RuntimeObjectRecord label;
  label.size = 12;
  DrawRecordText(painter, label, std::string(reinterpret_cast<const char*>(fTitle + 1), fTitle[0]), rect, 1);
}

int16_t ANvButton::TrackClick(int16_t v, int16_t h, TbWindowPtr window) {
  const bool released = FollowPress(
      v, h, window, [this](TbPoint p) { return HitTest(p.v, p.h); }, [](bool) {});
  return released ? fAction : 0;
}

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

void ANavigator::Attach(VFormContext* context) {
  fForm = context;
  fContext = dynamic_cast<RecordEntryContext*>(context);
  fWidth = BuildControls();
  for (auto& control : fControls) control->SetContext(fForm, fContext);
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
    if (control->Enabled() && control->HitTest(v, h)) return control->TrackClick(v, h, Window());
  return 0;
}

TbWindowPtr ANavigator::Window() const {
  VFormWindow* window = fForm ? fForm->FindWindow() : nullptr;
  return window ? window->GetMacWindow() : nullptr;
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

bool FormTakesNavigator(const FormRecord& form) {
  for (const ObjectChain& page : form.pages)
    for (const auto& object : page) {
      if (object->type == kRecordSubform || object->type == kRecordListBox) return false;
      if (object->type != kRecordActive) continue;
      switch (object->kind) {
        case kActiveButton: case kActiveInvisibleButton: case kActiveHighlightButton: case kActiveBevelButton:
        case kActivePictureButton: case kActiveDefaultButton:
          return false;
        default: break;
      }
    }
  return true;
}

// Both buttons as wide as the wider title (bold, in the application font) and 40 pixels.
int16_t ANvTwoButtons::BuildControls() {
  unsigned char accept[256], cancel[256];
  GetIndexedString(accept, fAccept.list, fAccept.item);
  GetIndexedString(cancel, fCancel.list, fCancel.item);
  const int16_t w = int16_t(std::max(TitleWidth(accept, kTbBold), TitleWidth(cancel, kTbBold)) + kTitleMargin);
  const int16_t width = int16_t(w + kTitleMargin);
  fControls.push_back(std::make_unique<ANvButton>(kButtonTop, kButtonLeft, width, kButtonHeight, kEntryActionAccept, accept));
  fControls.push_back(std::make_unique<ANvButton>(int16_t(kButtonTop + kButtonStep), kButtonLeft, width, kButtonHeight,
                                                  kEntryActionCancel, cancel));
  return int16_t(w + 2 * kTitleMargin);
}

ANv_Search::ANv_Search() : ANvTwoButtons({kSearchTitles, 1}, {kSearchButtons, 2}) {}
ANv_Dialog::ANv_Dialog() : ANvTwoButtons({kDialogButtons, 1}, {kDialogButtons, 2}) {}

// One button as wide as its title (bold, in the application font) and 40 pixels.
int16_t ANv_List::BuildControls() {
  unsigned char done[256];
  GetIndexedString(done, kListButtons, kListDone);
  const int16_t w = int16_t(TitleWidth(done, kTbBold) + kTitleMargin);
  fControls.push_back(std::make_unique<ANvButton>(kButtonTop, kButtonLeft, int16_t(w + kTitleMargin), kButtonHeight,
                                                  kEntryActionAccept, done));
  return int16_t(w + 2 * kTitleMargin);
}

std::unique_ptr<ANavigator> CreateNavigator(VFormContext* context, NavigatorKind kind) {
  std::unique_ptr<ANavigator> navigator;
  switch (kind) {
    case NavigatorKind::kSearch: navigator = std::make_unique<ANv_Search>(); break;
    case NavigatorKind::kDialog: navigator = std::make_unique<ANv_Dialog>(); break;
    case NavigatorKind::kPage: navigator = std::make_unique<ANv_Page>(); break;
    case NavigatorKind::kList: navigator = std::make_unique<ANv_List>(); break;
  }
  // The controls are measured in the system font, as the palette's port has it.
  MeasuringPort port;
  TbTextFont(kSystemFont);
  TbTextSize(0);
  TbTextFace(0);
  navigator->Attach(context);
  return navigator;
}
