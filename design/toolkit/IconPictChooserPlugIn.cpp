/*
 * Fills a dialog page's plug-in area with a scrolled picture chooser and lets the user drag the
 * selected picture out of it. The constructor sets up the drag types, the commands and the
 * chooser. From then on SendMessage passes the chooser's edit messages and the sort command to the
 * dialog instead of handling them here. A mouse press runs a whole drag inside MouseDown:
 * PictureDragger tracks the mouse and remembers the window of the drop, which is handed over after
 * the dragger is gone.
 */
#include "design/toolkit/IconPictChooserPlugIn.h"

#include "design/toolkit/ToolkitPicturePage.h"
#include "toolbox/graphics/ToolboxText.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/DesignWindowDrops.h"
#include "toolbox/views/DropFrameLocatorQ9.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/PlugInDialogServices.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VDragger.h"
#include "toolbox/views/VViewScroller.h"

namespace {

constexpr char kAreaName[] = "ext_ListImage";
constexpr int16_t kPanelCommands = 550;
constexpr char16_t kLibraryFlavour[] = u"__OBJECT_LIBRARY__";
constexpr int32_t kFeedbackColor = 10, kFeedbackPattern = 3, kFeedbackPen = 3;

bool IsPageMessage(int32_t code) { return code == 1 || code == 3 || code == 4 || code == 5 || code == 7; }

// The outline of the picture follows the mouse, drawn and erased by inversion on the screen.
class PictureDragger : public VDragDropDragger {
 public:
  // The source's screen corner is read once, because the feedback turns screen positions of the
  // mouse into the source's coordinates.
  PictureDragger(VFrame* source, const VClic& press, const VDragDropProperties& offered, int32_t width, int32_t height)
      : VDragDropDragger(source, press, kDragKindDesignObjects), fWidth(width), fHeight(height) {
    SetClipMode(kDragClipScreen);
    SetProperties(offered);
    SetSourceObject(kAreaName, -1);
    SetDropLocator(new DropFrameLocatorQ9);
    source->GetScreenPosition(&fSourceX, &fSourceY);
  }

  // The painter of the drag is placed at the source's corner on the screen.
  void DrawFeedback(VPainter& painter, bool erase) override {
    // Inversion needs strict pairs: a second draw at the same place would wipe the outline. A call
    // that would erase a hidden outline or draw a shown one therefore returns, as does one for a
    // picture without a size.
    if (fWidth <= 0 || fHeight <= 0 || erase != fShown) return;
    if (!erase) {
      const VPoint mouse = MouseOnScreen();
      // Centres the outline on the mouse: mouse at 500, source at 300 and width 80 give 500 - 300
      // - 40 = 160. An erase skips this step and reuses the stored corner, so it inverts the same
      // pixels again.
      fLeft = mouse.GetX() - fSourceX - fWidth / 2;
      fTop = mouse.GetY() - fSourceY - fHeight / 2;
    }
    painter.FrameRectXor(fLeft, fTop, fWidth, fHeight);
    fShown = !erase;
  }
  // The outline is off the screen while the base class does its own tracking, and comes back at
  // the new mouse position.
  void TrackFeedback(VPainter& painter, VFrame* previous, VFrame* now, int32_t dx, int32_t dy,
                     int32_t* result) override {
    DrawFeedback(painter, true);
    VDragDropDragger::TrackFeedback(painter, previous, now, dx, dy, result);
    DrawFeedback(painter, false);
  }
  void EndFeedback(VPainter& painter, VFrame* drop, int32_t* result) override {
    DrawFeedback(painter, true);
    VDragDropDragger::EndFeedback(painter, drop, result);
    if (drop) fDropWindow = drop->GetNativeWindow();
  }
  // The window the picture was dropped on, null when it was dropped nowhere.
  HWND DropWindow() const { return fDropWindow; }

 private:
  HWND fDropWindow = nullptr;
  int32_t fWidth, fHeight;
  int32_t fSourceX = 0, fSourceY = 0;
  int32_t fLeft = 0, fTop = 0;
  bool fShown = false;
};

}  // namespace

VIconPictChooserPlugIn1::VIconPictChooserPlugIn1(VObject* dialog, const unsigned char* name, AreaCallData* data,
                                                 PictLibChooserItems* items, VResLib* store)
    : VPlugIn(dialog, name, data) {
  auto* page = dynamic_cast<VDialQ9*>(dialog);
  const TbRect area = page ? page->GetObjectRect(kAreaName) : TbRect{};
  // Without a named area of some width no kinds or types are offered for the drag.
  if (area.right > area.left) {
    fProperties.SetKinds(kDragKindDesignObjects);
    fProperties.AddType(true, true, kLibraryFlavour);
    fProperties.AddType(true, false, kObjectFlavour);
  }
  if (VResourceFile* file = ProgramResourceFile()) {
    LoadCommands(*file, kPanelCommands);
    LoadShortcuts(*file, kPanelCommands);
  }
  // Made by hand only if the resources did not supply it, so HandleCommand has a command to read
  // the sort value from.
  if (!GetCommand(kSortCommand)) {
    VStr<63> sort;
    sort.FromCString("Sort", kCharSetMac);
    MakeCommand(kSortCommand, sort);
  }
  auto* scroller = new VViewScroller(nullptr, true, false, false);
  SetContent(scroller);
  fChooser = new XPictLibChooser1(scroller, kCellWidth, kCellHeight, items, store, kSelectionCommand, kOpenCommand);
  scroller->SetScrolledView(fChooser, true);
  SendMessage(fChooser, kMsgMakeDefaultFrame, 1);
}

intptr_t VIconPictChooserPlugIn1::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  // A sort command sent by the panel itself is not caught here and takes the inherited route
  // below.
  if (code == kSortCommand && sender != this) return HandleCommand(sender, code, parameter);
  // The chooser's edit messages go to the page, never back down to the focus, which is the chooser.
  if (fChooser && (IsPageMessage(code) || (sender == fChooser && code >= 1 && code <= 7))) {
    if (GetDialog()) return Installed<PlugInDialogServices>().handleCommand(GetDialog(), fChooser, code, parameter);
    return 0;
  }
  return VPlugIn::SendMessage(sender, code, parameter);
}

bool VIconPictChooserPlugIn1::HandleCommand(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code == kSortCommand) {
    VCommand* command = GetCommand(kSortCommand);
    // The command's own value wins over the parameter, which counts only when there is no command.
    const int32_t value = command ? command->GetLong() : int32_t(parameter);
    if (GetDialog()) Installed<PlugInDialogServices>().handleCommand(GetDialog(), sender, kSortCommand, value);
    return true;
  }
  return false;
}

void VIconPictChooserPlugIn1::DrawDropFeedback(VDragger*, int32_t state, int32_t, VPainter* painter, int32_t) {
  if (!painter) return;
  painter->PushClip(false);
  painter->ClipToFrame(*this, nullptr, true);
  painter->SetLineColor(kFeedbackColor);
  painter->SetLinePattern(kFeedbackPattern);
  painter->SetLineSize(kFeedbackPen);
  const int16_t mode = painter->SetDrawMode(state == 1 ? 3 : 2);
  // The frame leaves out the vertical scroll bar. The draw mode, pen size and clip are set back
  // afterwards.
  painter->FrameRectCoords(0, 0, GetWidth() - GetVerticalScrollBarWidth(), GetHeight());
  painter->SetDrawMode(mode);
  painter->SetLineSize(1);
  painter->PopClip();
}

// Judges the distance alone; whether there is a selected, unprotected picture is checked in
// MouseDown.
bool VIconPictChooserPlugIn1::MovedFarEnough(int32_t pressX, int32_t pressY, int32_t x, int32_t y) {
  return VDragger::MovedToDrag(pressX, pressY, x, y, kDragStartDistance);
}

bool VIconPictChooserPlugIn1::MouseDown(VClic& clic) {
  const XPictLibChooserItem1* item = fChooser ? fChooser->GetSelected() : nullptr;
  if (!item || item->protectedMark) return true;
  int16_t pressX = 0, pressY = 0;
  VSystem::GetMouseScreenPosition(&pressX, &pressY);
  if (!VDragger::WaitForDragStart(pressX, pressY, kDragStartDistance)) return true;
  // The size stays 0 when the dialog is not a picture library window; the drag then runs without
  // an outline.
  int16_t rows = 1, columns = 1, width = 0, height = 0;
  if (auto* page = dynamic_cast<ToolKitPictLibWindow*>(GetDialog()))
    page->CellGeometry(item->index, &rows, &columns, &width, &height);
  HWND dropWindow = nullptr;
  {
    // The window is copied out before the inner block ends, since the dragger is destroyed there,
    // ahead of the hand-over.
    PictureDragger dragger(this, clic, fProperties, width, height);
    dragger.Track();
    dropWindow = dragger.DropWindow();
  }
  // The page holds the loop while it is open: the design window that took the picture places it now,
  // once the frames the drag stood in that window are gone.
  HandOverDesignDrop(dropWindow);
  return true;
}
