/*
 * Hosts the dialog's pane in a form area: it builds the scroller with its preview and header
 * strip, and turns the area's events into calls on the dialog. The scroll position belongs to the
 * dialog; FollowDialog carries it to the views before they are painted, and the scroller reports
 * its own movements back. An event's answer is returned in its message field. CloseArea drops the
 * dialog pointer, after which the calls that need the dialog do nothing or answer false or null.
 */
#include "services/importexport/IE_PlugIn.h"

#include <algorithm>

#include "forms/runtime/FormsRuntimeState.h"
#include "platform/porting/TbEvents.h"
#include "services/importexport/IE_Dialog.h"
#include "services/importexport/IE_ItemView.h"
#include "services/importexport/IE_PaneViews.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/dialogs/AreaCallbacks.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr int16_t kForwardDeleteKey = 150;  // the key type of the forward-delete key

}  // namespace

// FollowDialog comes last because it works on the splitter, the preview and the strip created
// before it.
IE_PlugIn::IE_PlugIn(IE_Dialog& dialog, const unsigned char* caption, AreaCallData* data)
    : VPlugIn(&dialog, caption, data), fDialog(&dialog) {
  fSplitter = new IE_ViewSplitter(dialog, this);
  fSplitter->SetSize(GetWidth(), GetHeight(), kRedrawNone);
  fPreview = new IE_FileView(dialog, fSplitter);
  fSplitter->SetScrolledView(fPreview, false);
  fTopView = new IE_TopView(dialog, fSplitter);
  fTopView->SetSize(GetWidth(), dialog.HeaderHeight(), kRedrawNone);
  fSplitter->SetTopHeader(fTopView, false);
  SetContent(fSplitter);
  FollowDialog();
}

void IE_PlugIn::SetSize(int32_t width, int32_t height, int16_t mode) {
  VPlugIn::SetSize(width, height, mode);
  if (fSplitter) fSplitter->SetSize(width, height, mode);
}

// Brings the header height, the content size and the scroll from the dialog to the views, in that
// order: the scroll limits below are computed from the new content size. With content 804 tall and
// a preview 100 tall, the vertical position is held within 0 to 704.
void IE_PlugIn::FollowDialog() {
  if (!fDialog || !fSplitter) return;
  // Laid out again only on a change: a layout invalidates the bars, which the next update draws.
  const int32_t header = fDialog->HeaderHeight();
  const int32_t width = fPreview->GetContentWidth(), height = fPreview->GetContentHeight();
  int32_t x = 0, y = 0;
  fPreview->GetScrollOrigin(&x, &y);
  // True for any change of height, a lower strip included.
  const bool taller = fTopView->GetHeight() != header;
  if (taller) fTopView->SetSize(fTopView->GetWidth(), header, kRedrawNone);
  fPreview->UpdateContentSize();
  // Inside the content, as the bars would bring it back.
  const int32_t mostX = std::max<int32_t>(0, fPreview->GetContentWidth() - fPreview->GetWidth());
  const int32_t mostY = std::max<int32_t>(0, fPreview->GetContentHeight() - fPreview->GetHeight());
  fPreview->SetScrollPosition(std::clamp<int32_t>(fDialog->fScroll, 0, mostX),
                              std::clamp<int32_t>(fDialog->fFirstRow * kPaneRowHeight, 0, mostY));
  int32_t nx = 0, ny = 0;
  fPreview->GetScrollOrigin(&nx, &ny);
  if (taller || nx != x || ny != y || width != fPreview->GetContentWidth() || height != fPreview->GetContentHeight())
    fSplitter->UpdateScrollBars(kRedrawNone);
}

// Paints at once, without waiting for an update event. In the ordinary case the painter is clipped
// to the visible region for one frame, and the clip is popped before the painter is released; a
// running tracker's painter is used as it stands and not released here.
void IE_PlugIn::PaintNow() {
  if (!fSplitter) return;
  FollowDialog();
  VPainter* painter = fSplitter->GetPainter();
  if (!painter) return;
  // While a tracker lives the scroller holds its painter, placed and clipped.
  if (fSplitter->IsScrollingContinuously()) {
    fSplitter->Paint(*painter);
    painter->FlushAll(true);
    return;
  }
  VRegion visible;
  fSplitter->GetVisibleRegion(visible);
  painter->PushClip(false);
  painter->SetClipRegion(visible, false);
  painter->BeginFrame(fSplitter);
  fSplitter->Paint(*painter);
  painter->FlushAll(false);
  painter->PopClip();
  fSplitter->ReleasePainter();
}

IE_PlugIn::~IE_PlugIn() {
  if (fDialog) fDialog->PaneClosed(this);
}

void IE_PlugIn::CloseArea() {
  if (fDialog) fDialog->PaneClosed(this);
  // Cleared so that the destructor does not report the closing to the dialog a second time.
  fDialog = nullptr;
}

void IE_PlugIn::HandleAreaEvent(AreaCallData& data) {
  if (!data.event) return;
  TbEventRecord& event = *data.event;
  IE_Dialog* dialog = fDialog;
  if (!dialog || !data.rectangle) {
    VPlugIn::HandleAreaEvent(data);
    return;
  }
  const TbRect area{data.rectangle[0], data.rectangle[1], data.rectangle[2], data.rectangle[3]};
  // Stored before the event is dispatched, since OnBars and MouseDownInArea measure from it.
  dialog->fPaneRect = area;
  switch (event.what) {
    case kAreaUpdateEvent:
      FollowDialog();
      VPlugIn::HandleAreaEvent(data);
      break;
    case kAreaMouseDownEvent:
      // The scroll bars are the toolbox's; the columns and the rows the dialog's.
      if (OnBars(event.where)) VPlugIn::HandleAreaEvent(data);
      else MouseDownInArea(event);
      break;
    case kAreaMouseUpEvent: VPlugIn::HandleAreaEvent(data); break;
    case kAreaKeyDownEvent:
    case kAreaAutoKeyEvent: {
      VKeySwitch key(event, 1);
      event.message = HandleKey(key) == kKeyHandled ? kAreaAnswerTaken : KeyAnswerOfKeylessArea(event);
      break;
    }
    // Idle events count as mouse movements, so the cursor and the tip are also kept current while
    // the mouse rests.
    case kAreaIdle:
    case kAreaMouseMovedEvent:
      dialog->AdjustPaneCursor();
      dialog->TrackMouse();
      break;
    case kAreaWheel:
      // The message is read as a signed number: 1 moves by -3 rows, -1 by 3.
      dialog->ScrollPaneRows(-3 * int32_t(event.message));
      event.message = kAreaAnswerTaken;
      break;
    // The pane takes clicks and, once clicked, keys (the forward-delete key, a width box's digits).
    case kAreaActiveQuery: event.message = kAreaAnswerActive | (1u << 8); break;
    case kAreaFocusOut:
      // A width being typed is taken when the user goes on elsewhere.
      dialog->CommitWidthBox();
      VPlugIn::HandleAreaEvent(data);
      break;
    case kAreaKeyUpEvent: break;
    default: VPlugIn::HandleAreaEvent(data); break;
  }
}

void IE_PlugIn::RouteWheel(VClic& clic) {
  if (fDialog) fDialog->ScrollPaneRows(-3 * int32_t(clic.GetWheelDelta()));
}

// The bars are whatever lies right of the preview or below the strip and preview together. With
// the area's left at 20 and a preview 300 wide, a press at 320 or beyond is on the bars.
bool IE_PlugIn::OnBars(TbPoint where) const {
  if (!fDialog || !fPreview || !fTopView) return false;
  const TbRect& area = fDialog->fPaneRect;
  return where.h >= area.left + fPreview->GetWidth() || where.v >= area.top + fTopView->GetHeight() + fPreview->GetHeight();
}

void IE_PlugIn::MouseDownInArea(const TbEventRecord& event) {
  IE_Dialog& dialog = *fDialog;
  const TbRect& area = dialog.fPaneRect;
  // The distance from the first column's left edge, scrolled part included; subtracting ColumnLeft
  // gives the point within the column. With the area at 20, a scroll of 150 and a press at 100, x
  // is 230, which is 10 pixels into a column starting at 220.
  const int32_t x = event.where.h - area.left + dialog.fScroll;
  const int32_t column = event.where.h >= area.left ? dialog.ColumnAt(event.where.h) : -1;
  const int16_t y = int16_t(event.where.v - area.top);
  if (column >= 0 && y < dialog.HeaderHeight()) {
    // The area's event tells only Control (a right click): the other keys are those held now.
    TbEventRecord now{};
    TbMakeEvent(&now, 0, 0);
    const uint16_t modifiers = uint16_t(event.modifiers | now.modifiers);
    // The area's Control flag stands for Control and the right button both: the form tells which.
    dialog.ItemView(column)->Press(int16_t(x - dialog.ColumnLeft(column)), y, modifiers,
                                   CurrentFormsRuntimeState().clickWithRightButton, event.where);
    const_cast<TbEventRecord&>(event).message = kAreaAnswerTaken;
  } else if (column >= 0) {
    // A width still being typed is taken before another column becomes current.
    dialog.CommitWidthBox();
    // The format popups change with the column: the form takes the changes once released.
    dialog.RetainContext();
    dialog.SetCurrentColumn(column);
    dialog.ReleaseContext();
  }
}

// The dialog gets the key first, so the forward-delete key removes columns only when HandlePaneKey
// has not used it. That key is then reported as handled even if nothing was selected.
int16_t IE_PlugIn::HandleKey(VKeySwitch& key) {
  if (!fDialog) return kKeyNotHandled;
  TbEventRecord event{};
  if (key.GetEventRecord(&event) && fDialog->HandlePaneKey(event)) return kKeyHandled;
  if (key.GetKeyType() != kForwardDeleteKey) return kKeyNotHandled;
  fDialog->RetainContext();
  RemoveSelectedColumns();
  fDialog->ReleaseContext();
  fDialog->UpdateOKButton();
  fDialog->RedrawPane();
  return kKeyHandled;
}

void IE_PlugIn::RemoveSelectedColumns() {
  if (fDialog) fDialog->RemoveSelectedColumns();
}

void IE_PlugIn::RemoveAllColumns() {
  if (fDialog) fDialog->RemoveAllColumns();
}

// Without a dialog the answer is false, as for a format not applied.
bool IE_PlugIn::ApplyFormatObject(const std::string& name) { return fDialog && fDialog->ApplyFormatObject(name); }

void IE_PlugIn::UpdateFormatObjects() {
  if (fDialog) fDialog->UpdateFormatObjects();
}

void IE_PlugIn::SetFixedWidthMode(bool on) {
  if (fDialog) fDialog->SetFixedWidthMode(on);
}

void IE_PlugIn::ToggleColumn(int32_t column, bool select, bool notify) {
  if (fDialog) fDialog->ToggleColumn(column, select, notify);
}

void IE_PlugIn::ExtendSelection(int32_t column) {
  if (fDialog) fDialog->ExtendSelection(column);
}

// The position is horizontal, in the same coordinates as a mouse press, and ColumnAt turns it into
// a column. The button update and the redraw happen before the context is released.
void IE_PlugIn::DropField(int16_t h) {
  if (!fDialog) return;
  fDialog->RetainContext();
  fDialog->DropField(fDialog->ColumnAt(h));
  fDialog->UpdateOKButton();
  fDialog->RedrawPane();
  fDialog->ReleaseContext();
}

// Null once the dialog is gone, so the result must be checked before use.
IE_Field* IE_ImportPlugIn::InsertSplitColumn() { return fDialog ? fDialog->InsertSplitColumn() : nullptr; }

IE_Field* IE_ImportPlugIn::AppendEmptyColumn() { return fDialog ? fDialog->AppendEmptyColumn() : nullptr; }

void IE_ExportPlugIn::DropUnsupportedColumns() {
  if (fDialog) fDialog->DropUnsupportedColumns();
}
