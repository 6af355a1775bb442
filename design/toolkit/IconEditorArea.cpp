// IconEditorArea: the commands live in the panel, so that the view finds them by number up its
// frame chain and the tool bar's buttons show their states. The view is made with a list of views of
// its own; the panel treats the view that last took the focus as the one its commands act on.
#include "design/toolkit/IconEditorArea.h"

#include "design/toolkit/IconEditorData.h"
#include "design/toolkit/IconEditorView.h"
#include "design/toolkit/IconSelection.h"
#include "toolbox/dialogs/AreaCallbacks.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VViewScroller.h"

namespace {

// Sets up the icon editor's panel and turns command numbers into calls on one editing view. The
// constructor makes the commands first, then loads the shortcuts and dock, and last puts a view
// inside a scroller. From then on HandleCommand passes each command to fCurrentView, which
// SendMessage changes when another editor view reports the focus. Some commands bring their value
// as the parameter, others keep it in the command itself, and HandleCommand has to read the right
// one.
constexpr int16_t kEditorDock = 551;
constexpr int16_t kEditorShortcuts = 550;
constexpr int32_t kPenSizeMenuValue = 351;

// The name is a C string here and is copied into a VStr<63> when the command is made, so it should
// stay within 63 characters.
struct NamedCommand {
  int32_t number;
  const char* name;
};
// Each of these also needs its row in kCommands, or there is no command to disable. HandleCommand
// has no case of its own for them.
constexpr int32_t kPageCommands[] = {915, 916, 917, 918, 919, 921, 926, 927, 1005, 2002, 2003};

// A tool's command is kEditorTools plus the tool's number. The range tests in this file end at
// kToolZoom, so a tool numbered above it would get a command that selects nothing.
constexpr NamedCommand kCommands[] = {
    {kEditorUndo, "Undo"},
    {kEditorCut, "Cut"},
    {kEditorCopy, "Copy"},
    {kEditorPaste, "Paste"},
    {kEditorClear, "Clear"},
    {kEditorSelectAll, "Select All"},
    {kEditorToolValue, "Tool"},
    {kEditorZoomIn, "Zoom In"},
    {kEditorZoomOut, "Zoom Out"},
    {kEditorGrid, "Grid"},
    {kEditorForeColor, "Colour"},
    {kEditorBackColor, "Background"},
    {kEditorPattern, "Pattern"},
    {kEditorFillSelection, "Fill"},
    {kEditorZoomMenu, "Zoom"},
    {kEditorPositionText, "Position"},
    {kEditorSizeText, "Size"},
    {kEditorReadOnly, "Read-only"},
    {kEditorFileSizeText, "File size"},
    {kEditorPictureSizeText, "Picture size"},
    {kEditorPenSize, "Pen"},
    {kEditorPenSizeMenu, "Pen size"},
    {kEditorContextMenu, "Picture"},
    {915, "Previous Column"},
    {916, "Next Column"},
    {917, "Previous Row"},
    {918, "Next Row"},
    {919, "Cell View"},
    {921, "Animate"},
    {926, "Insert Cells..."},
    {927, "Remove Cells..."},
    {1005, "Revert"},
    {2002, "Resize..."},
    {2003, "Cell Settings..."},
    {kEditorTools, "Tools"},
    {kEditorTools + kToolPencil, "Pencil"},
    {kEditorTools + kToolLine, "Line"},
    {kEditorTools + kToolRect, "Rectangle"},
    {kEditorTools + kToolFilledRect, "Filled rectangle"},
    {kEditorTools + kToolOval, "Oval"},
    {kEditorTools + kToolFilledOval, "Filled oval"},
    {kEditorTools + kToolTextBox, "Text"},
    {kEditorTools + kToolEraser, "Eraser"},
    {kEditorTools + kToolForePicker, "Picker"},
    {kEditorTools + kToolBucket, "Bucket"},
    {kEditorTools + kToolRectMarquee, "Select"},
    {kEditorTools + kToolOvalMarquee, "Oval select"},
    {kEditorTools + kToolLasso, "Lasso"},
    {kEditorTools + kToolZoom, "Zoom tool"},
};

}  // namespace

// True for the drawing, zoom and tool commands, both ends of the tool range included. Undo, the
// clipboard commands, Select All, kEditorToolValue, the read-only state and the picture page's
// commands answer false.
bool IsEditorPanelCommand(int32_t code) {
  return code == kEditorZoomIn || code == kEditorZoomOut || code == kEditorForeColor || code == kEditorBackColor ||
         code == kEditorZoomMenu || code == kEditorPositionText || code == kEditorSizeText ||
         code == kEditorPenSizeMenu || code == kEditorPenSize || code == kEditorGrid || code == kEditorPattern ||
         code == kEditorFillSelection || (code >= kEditorTools && code <= kEditorTools + kToolZoom);
}

VIconEditorArea::VIconEditorArea(VObject* dialog, const unsigned char* name, AreaCallData* data)
    : VPlugIn(dialog, name, data) {
  // The commands come before everything else, because the later steps find them by number and pass
  // over one that is missing.
  for (const NamedCommand& c : kCommands) {
    VStr<63> text;
    text.FromCString(c.name, kCharSetMac);
    MakeCommand(c.number, text);
  }
  // The picture page's own commands wait for the page to enable them.
  for (int32_t number : kPageCommands)
    if (VCommand* command = GetCommand(number)) command->SetEnabled(false, kRedrawNone);
  if (VResourceFile* file = ProgramResourceFile()) LoadShortcuts(*file, kEditorShortcuts);
  VPainter* painter = GetPainter();
  LoadDockResource(painter, ProgramResourceFile(), kEditorDock);
  // Gives back what GetPainter returned, once the dock has been loaded with it.
  if (painter) ReleasePainter();
  // The read-only command starts with the value 1.
  if (VCommand* command = GetCommand(kEditorReadOnly)) command->SetLong(this, 1, kRedrawNone);
  if (VCommand* command = GetCommand(kEditorPenSizeMenu)) {
    command->SetEnabled(true, kRedrawNone);
    command->SetLong(this, kPenSizeMenuValue, kRedrawNone);
  }
  auto* scroller = new VViewScroller(nullptr, true, true, false);
  SetContent(scroller);
  // The view is made with the scroller as its parent and then also named as the view it scrolls.
  // The default frame is asked for last, when the view is in place.
  fCurrentView = new VIconEditorView(scroller);
  scroller->SetScrolledView(fCurrentView, true);
  SendMessage(fCurrentView, kMsgMakeDefaultFrame, 1);
}

// Answers true in every case, also for a code it does nothing with and when there is no view, so
// the answer does not tell whether anything was done.
bool VIconEditorArea::HandleCommand(VFrame*, int32_t code, intptr_t parameter) {
  VIconEditorView* view = fCurrentView;
  if (!view) return true;
  // Reads the value held by the command, for the cases where the parameter is not used; a missing
  // command counts as 0.
  auto value = [this](int32_t number) {
    VCommand* command = GetCommand(number);
    return command ? command->GetLong() : 0;
  };
  switch (code) {
    case kEditorUndo:
      view->Undo();
      break;
    case kEditorCut:
      view->Cut();
      break;
    case kEditorCopy:
      view->Copy();
      break;
    case kEditorPaste:
      view->Paste();
      break;
    case kEditorClear:
      view->Clear();
      break;
    case kEditorSelectAll:
      view->SelectAll();
      break;
    // Here the parameter is the tool's number itself, unlike kEditorTools below, whose parameter
    // is a command number.
    case kEditorToolValue:
      view->SetTool(int16_t(parameter), false);
      break;
    case kEditorZoomIn:
      view->ZoomIn();
      break;
    case kEditorZoomOut:
      view->ZoomOut();
      break;
    case kEditorGrid:
      view->SetGridShown(parameter != 0);
      break;
    // The colour commands hold the painter's colours, as the toolbox's colour choosers set them.
    case kEditorForeColor:
      view->SetForeColor(EditorColorFromRef(uint32_t(value(kEditorForeColor))));
      break;
    case kEditorBackColor:
      view->SetBackColor(EditorColorFromRef(uint32_t(value(kEditorBackColor))));
      break;
    case kEditorPattern:
      view->SetPattern(value(kEditorPattern));
      break;
    case kEditorFillSelection:
      // With no data or no selection nothing is filled, and the picture is not marked as modified.
      // The fill goes to the selection directly and not through the view, so the modified mark and
      // the redraw are set here.
      if (view->GetData() && view->GetData()->GetSelection()) {
        view->GetData()->GetSelection()->Fill(view->GetBackColor(), view->GetForeColor(), view->GetPatternBits());
        view->SetModified(true);
        view->Invalidate(kRedrawLater);
      }
      break;
    case kEditorZoomMenu:
      view->SetZoom(int16_t(parameter));
      break;
    case kEditorPenSize:
      view->SetPenSize(int16_t(parameter));
      // The menu is given the size the view reports back, not the parameter, so it shows what the
      // view really took.
      if (VCommand* command = GetCommand(kEditorPenSizeMenu)) command->SetLong(this, view->GetPenSize(), kRedrawLater);
      break;
    case kEditorPenSizeMenu:
      view->SetPenSize(int16_t(value(kEditorPenSizeMenu)));
      break;
    case kEditorTools:
      // Takes the base off the command number: kEditorTools + kToolLine becomes kToolLine.
      view->SetTool(int16_t(parameter - kEditorTools), false);
      break;
    default:
      // A tool's own button selects it, its state and the group's value following.
      if (code > kEditorTools && code <= kEditorTools + kToolZoom) view->SetTool(int16_t(code - kEditorTools), true);
      break;
  }
  return true;
}

// A focus message from a frame that is not an editor view leaves the current view as it was.
// Either way the message goes on to the base class.
intptr_t VIconEditorArea::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code == kMsgEditorFocus)
    if (auto* view = dynamic_cast<VIconEditorView*>(sender)) fCurrentView = view;
  return VPlugIn::SendMessage(sender, code, parameter);
}

// The panel takes its new size first, so that the view fits its content to the new size and not
// the old one.
void VIconEditorArea::SetSize(int32_t width, int32_t height, int16_t mode) {
  VPlugIn::SetSize(width, height, mode);
  if (fCurrentView) fCurrentView->ApplyContentSize();
}

// The base class goes first, since its answer is what is tested here. When the message is exactly
// kAreaAnswerActive, bit 8 (256) is added to say that the panel takes keys; any other answer is
// left alone.
void VIconEditorArea::HandleAreaEvent(AreaCallData& data) {
  VPlugIn::HandleAreaEvent(data);
  constexpr uint32_t kTakesKeys = 1 << 8;
  if (data.event && data.event->what == kAreaActiveQuery && data.event->message == kAreaAnswerActive)
    data.event->message |= kTakesKeys;
}
