/*
 * Edits a grid cell's text in place: a box laid over the cell owns a text editor and passes it
 * keys, clicks and clipboard calls. A change in the box's position or size runs a layout that
 * measures the text's height and then places the editor by it. Text comes in through the column's
 * filter and goes out through GetValue, which can refuse it against the column's lists. The
 * drop-down variant adds a command holding the list's current element and text; a choice updates
 * that command first and is then read back from it into the editor.
 */
#include "toolbox/grids/VGridInput.h"

#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VGridControls.h"
#include "toolbox/grids/VGridStyles.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/text/NativeTextEdit.h"
#include "toolbox/text/TextKeyTypes.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr int32_t kInset = 2;
constexpr uint32_t kWhite = 0xFFFFFF;

// Our colours are 0xRRGGBB; the text holder takes the Windows order.
uint32_t ToWindowsColor(int32_t rgb) {
  // Red and blue change places and green stays: 0x112233 becomes 0x332211. Bits above the low 24
  // are dropped.
  return uint32_t(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

}  // namespace

bool SameGridText(const VString& a, const VString& b) {
  // Equal lengths let one bound serve both strings in the loop below; two empty strings are the
  // same text.
  if (a.GetLength() != b.GetLength()) return false;
  for (int32_t i = 1; i <= a.GetLength(); ++i)
    if (a.GetUniChar(i) != b.GetUniChar(i)) return false;
  return true;
}

// ---- The editor

VGridTextEditor::VGridTextEditor(VFrame* parent, uint32_t options, const VShape* shape)
    : VFilteredTextEdit(parent, options, shape) {}

void VGridTextEditor::Draw(VPainter& painter) {
  NativeTextEdit* edit = GetNativeEdit();
  // Called before the visibility test, so it runs for a hidden editor too.
  edit->TakeInvalidation();
  if (!edit->IsShown()) return;
  // The device context takes absolute corners, so the size is added to the origin: a 100 by 16
  // editor at origin 10, 20 is drawn into 10, 20, 110, 36.
  const int32_t x = painter.GetOriginX(), y = painter.GetOriginY();
  DrawInto(painter.GetDC(), RECT{x, y, x + GetWidth(), y + GetHeight()});
}

// Attributes the mask does not name keep what the editor has. A zero mask returns before a painter
// is asked for.
void VGridTextEditor::ApplyGridFont(const VGridFont& font, int32_t mask) {
  if (mask == 0) return;
  if (mask & VGridFont::kFontNumber) SetFontNumber(font.GetFontNumber(), 0);
  if (mask & VGridFont::kSize) {
    // The font's size is in points, as the cells draw it.
    VPainter* painter = GetPainter();
    // The painter may be null here. One that was obtained is released only after the conversion
    // has used it.
    const int32_t pixels = EditorPixelSize(font.GetSize(), painter);
    if (painter) ReleasePainter();
    SetFontSize(pixels, 0);
  }
  if (mask & VGridFont::kBold) SetBold(font.IsBold(), 0);
  if (mask & VGridFont::kItalic) SetItalic(font.IsItalic(), 0);
  if (mask & VGridFont::kUnderline) SetUnderline(font.IsUnderline(), 0);
  // A negative colour becomes black before the conversion; otherwise its low bits would be taken
  // for a colour, and -1 would come out white.
  if (mask & VGridFont::kColor) SetTextColor(ToWindowsColor(font.GetColor() < 0 ? 0 : font.GetColor()), 0);
  if (mask & VGridFont::kAlignment) SetJustificationCached(int16_t(font.GetAlignment()), false);
}

// The editor itself is left filling the whole of in, so the caller must place it afterwards, as
// PlaceInRect and LayoutNarrowed do. With in at top 2 and 20 high, text 12 high gets top 2, 6 or
// 10 for the three placements. Text taller than in is not cut: 24 high at the bottom placement
// starts at -2.
void VGridTextEditor::MeasureInRect(VRect& out, const VRect& in, int32_t placement) {
  SetPosition(in.GetLeft(), in.GetTop(), kRedrawNone);
  SetSize(in.GetWidth(), in.GetHeight(), kRedrawNone);
  int32_t width = 0, height = 0;
  GetTextExtent(&width, &height);
  int32_t top = in.GetTop();
  if (placement == VGridInputTextBox::kCentre) top += (in.GetHeight() - height) / 2;
  if (placement == VGridInputTextBox::kBottom) top += in.GetHeight() - height;
  out = VRect(in.GetLeft(), top, in.GetWidth(), height);
}

void VGridTextEditor::PlaceInRect(const VRect& in, int32_t placement, int16_t redraw) {
  VRect place;
  MeasureInRect(place, in, placement);
  PlaceShape(*this, place, redraw);
}

void VGridTextEditor::PlaceShape(VFrame& object, const VRect& rect, int16_t redraw) {
  object.SetPosition(rect.GetLeft(), rect.GetTop(), redraw);
  object.SetSize(rect.GetWidth(), rect.GetHeight(), redraw);
}

void VGridTextEditor::ShowValueText(const VString& text, const VString& filterText) {
  // Compiling is skipped while the filter stays the same, so showing one value after another in a
  // column does not repeat it.
  if (MacTextOf(filterText) != GetFilterText()) CompileFilter(filterText);
  bool placed = false;
  SetReportFlag(&placed);
  SetText(text, 0);
  if (!placed && text.GetLength() > 0) SelectAll();
}

bool VGridTextEditor::GetEnteredValue(VString& text) {
  if (valueType == kValueDate || valueType == kValueHour) GetText(text, 0, -1);
  else GetUnfilteredText(text);
  int32_t number = 0;
  // A list number of -1 means no list. The text is already filled in when a list refuses it, so
  // the caller must look at the result before using it.
  if (requiredList != -1 && !VGridColumn::FindListItemNumber(requiredList, text, &number)) return false;
  if (excludedList != -1 && VGridColumn::FindListItemNumber(excludedList, text, &number)) return false;
  return true;
}

// ---- The boxes

VGridInputControl::VGridInputControl(VFrame* parent, bool horizontalLines, bool verticalLines)
    : VView(parent, nullptr), horizontalLinesFlag(horizontalLines), verticalLinesFlag(verticalLines) {}

VGridInputTextBox::VGridInputTextBox(VFrame* parent, VGridView* grid, bool horizontalLines, bool verticalLines)
    : VGridInputControl(parent, horizontalLines, verticalLines) {
  fGrid = grid;
  // A provisional 5 by 5 rectangle: the first real change of the box's position or size lays the
  // editor out.
  const VRect place(kInset, kInset, 5, 5);
  textEdit = new VGridTextEditor(this, VGridTextEditor::kEditorOptions, &place);
  textEdit->SetBackgroundColor(ToWindowsColor(fBackColor));
}

// The editor is a child of the box and goes with it. A window that closes deletes its views from the
// innermost out: the box may go before the grid that holds it, which must then forget it.
VGridInputTextBox::~VGridInputTextBox() {
  if (fGrid) fGrid->ForgetCellEditor(this);
}

void VGridInputTextBox::SetPosition(int32_t x, int32_t y, int16_t mode) {
  // Compared before the base class stores the new position; afterwards the two would be equal and
  // the editor would never be laid out.
  const bool moved = x != GetX() || y != GetY();
  VGridInputControl::SetPosition(x, y, mode);
  if (moved) Layout(mode);
}

void VGridInputTextBox::SetSize(int32_t width, int32_t height, int16_t mode) {
  // The old size must be read first here too. A box that is both moved and resized is laid out
  // once by each call.
  const bool resized = width != GetWidth() || height != GetHeight();
  VGridInputControl::SetSize(width, height, mode);
  if (resized) Layout(mode);
}

void VGridInputTextBox::SetVisible(bool visible) {
  VGridInputControl::SetVisible(visible);
  if (textEdit) textEdit->SetOption(kTextEditVisible, visible ? 1 : 0);
}

void VGridInputTextBox::Layout(int16_t redraw) { LayoutNarrowed(0, redraw); }

// The count goes up even when there is no editor to place.
void VGridInputTextBox::LayoutNarrowed(int32_t narrowing, int16_t redraw) {
  ++fLayouts;
  if (!textEdit) return;
  // A box 100 by 20 narrowed by 16 leaves 100 - 16 - 4 = 80 by 16 for the editor. A box smaller
  // than its insets would give zero or less, which the next line raises to 1.
  const int32_t width = GetWidth() - narrowing - 2 * kInset, height = GetHeight() - 2 * kInset;
  const VRect inside(kInset, kInset, width < 1 ? 1 : width, height < 1 ? 1 : height);
  // Measuring moves and sizes the editor to the whole inside first: none of that is drawn.
  VRect place;
  MakeMeasureCompanion();
  textEdit->MeasureInRect(place, inside, verticalPlacement);
  // Dropped before the final placement, so that this one move can be drawn as redraw asks.
  DropMeasureCompanion();
  VGridTextEditor::PlaceShape(*textEdit, place, redraw);
}

// Companions do not nest: a second call keeps the first one, and a single drop ends it. A layout
// in between drops it as well.
void VGridInputTextBox::MakeMeasureCompanion() {
  if (textEdit && !measureCompanion) measureCompanion = std::make_unique<VNoDrawFrameTextEdit>(textEdit);
}

void VGridInputTextBox::DropMeasureCompanion() { measureCompanion.reset(); }

// A placement outside the three known values is ignored, and an unchanged one costs no layout.
void VGridInputTextBox::SetVerticalPlacement(int32_t placement) {
  if (placement < kTop || placement > kBottom || placement == verticalPlacement) return;
  verticalPlacement = placement;
  Layout(kRedrawLater);
}

void VGridInputTextBox::Draw(VPainter& painter) {
  // The cell's background under the editor, so nothing of the cell's own text shows around it.
  painter.SetFillRGB(COLORREF(kWhite));
  // The outline takes the fill's colour, so no border stands out. White reads the same in both
  // byte orders and needs no conversion.
  painter.SetLineRGB(COLORREF(kWhite));
  painter.PaintRectCoords(0, 0, GetWidth(), GetHeight());
}

int16_t VGridInputTextBox::HandleKey(VKeySwitch& key) {
  return textEdit ? textEdit->HandleKey(key) : int16_t(1);
}

// The click counts as taken whatever the editor answers, and even without an editor.
bool VGridInputTextBox::MouseDown(VClic& clic) {
  if (textEdit) textEdit->MouseDown(clic);
  return true;
}

void VGridInputTextBox::TakeFocus() {
  if (textEdit) textEdit->TakeFocus();
}

intptr_t VGridInputTextBox::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  // Only messages from the box's own editor are held back; the same codes from another sender go
  // on to the base class.
  if (sender && sender == textEdit) {
    if (code == kMsgRequestFocus) return 1;
    if ((code >= kFocusMessageFirst && code <= kFocusMessageLast) || code == kMsgFrameLeaves) return 0;
  }
  return VGridInputControl::SendMessage(sender, code, parameter);
}

void VGridInputTextBox::ShowValue(const VString& text) {
  if (textEdit) textEdit->ShowValueText(text, filterText);
}

bool VGridInputTextBox::GetValue(VString& text) { return textEdit && textEdit->GetEnteredValue(text); }

void VGridInputTextBox::SetLists(int16_t choice, int16_t required, int16_t excluded) {
  if (!textEdit) return;
  textEdit->choiceList = choice;
  textEdit->requiredList = required;
  textEdit->excludedList = excluded;
}

// ShowValue hands filterText to the editor each time, so it must change together with the compiled
// filter; an old text there would be compiled again at the next value.
void VGridInputTextBox::SetFilter(const VString& filter) {
  filterText.AssignString(filter);
  if (textEdit) textEdit->CompileFilter(filter);
}

void VGridInputTextBox::Cut() { if (textEdit) textEdit->Cut(); }
void VGridInputTextBox::Copy() { if (textEdit) textEdit->Copy(); }
void VGridInputTextBox::Paste() { if (textEdit) textEdit->Paste(); }
void VGridInputTextBox::Clear() { if (textEdit) textEdit->Clear(); }
void VGridInputTextBox::SelectAll() { if (textEdit) textEdit->SelectAll(); }

void VGridInputTextBox::SetModified(bool modified) {
  if (textEdit) textEdit->fModified = modified ? 1 : 0;
}

bool VGridInputTextBox::IsModified() { return textEdit && textEdit->fModified != 0; }

void VGridInputTextBox::ApplyFont(const VGridFont& font, int32_t mask) {
  if (textEdit) textEdit->ApplyGridFont(font, mask);
}

// The box keeps the colour in its own order, so GetBackColor gives back what was set; only the
// editor gets the converted one.
void VGridInputTextBox::SetBackColor(int32_t color) {
  fBackColor = color;
  if (textEdit) textEdit->SetBackgroundColor(ToWindowsColor(color));
}

// Goes straight to the editor, without the filter check and selection that ShowValue brings.
void VGridInputTextBox::SetEditText(const VString& text) {
  if (textEdit) textEdit->SetText(text, 0);
}

// Gives the text as it stands, with the filter's literals and without the list checks of GetValue.
void VGridInputTextBox::GetEditText(VString& text) {
  if (textEdit) textEdit->GetText(text, 0, -1);
}

void VGridInputTextBox::GetEditSelection(int32_t* first, int32_t* last) {
  *first = *last = 0;
  if (textEdit) textEdit->GetSelection(first, last);
}

// ---- The box with a drop-down

namespace {

constexpr int32_t kNoChoice = -1000;  // the message that asks whether a choice is pending

}  // namespace

VGridInputTextBoxWithDropDown::VGridInputTextBoxWithDropDown(VFrame* parent, VGridView* grid, bool horizontalLines,
                                                             bool verticalLines, const std::vector<std::string>& items)
    : VGridInputTextBox(parent, grid, horizontalLines, verticalLines), listCommand(MakeGridDropDownCommand(items)) {
  // No element is current until a value or a choice sets one; HandleKey takes anything below 1 as
  // none.
  listCommand->GetValueArray()->SetCurrentElement(0);
  // The control finds its command through the host, so the command comes first.
  dropDown = std::make_unique<VGridDropDown>(this);
}

VGridInputTextBoxWithDropDown::~VGridInputTextBoxWithDropDown() {
  // The list view is a child of the box and leaves the command's listeners as the children go.
  VView::PrepareToClose();
  // The control goes while the command it uses still exists; listCommand is destroyed only after
  // this body.
  dropDown.reset();
}

VCommand* VGridInputTextBoxWithDropDown::GetCommand(int32_t number) {
  // The box keeps ownership; the pointer is good only as long as the box.
  if (listCommand && number == kGridDropDownCommand) return listCommand.get();
  return VGridInputTextBox::GetCommand(number);
}

void VGridInputTextBoxWithDropDown::Layout(int16_t redraw) {
  int16_t width = 0, height = 0;
  // Without a control the width stays 0 and the editor gets the whole inside.
  if (dropDown) dropDown->GetControlSize(&width, &height);
  LayoutNarrowed(width, redraw);
}

void VGridInputTextBoxWithDropDown::Draw(VPainter& painter) {
  // The background comes first because it fills the whole box, the arrow's place included.
  VGridInputTextBox::Draw(painter);
  if (!dropDown) return;
  // The control's rectangle is in the box's parent: drawn from the box's own origin.
  painter.PushOrigin(-GetX(), -GetY());
  // With the box at 40, 60 and the arrow at 120, 62 in the parent, the shifted origin puts the
  // arrow at 80, 2 in the box.
  dropDown->Draw(painter);
  painter.PopOrigin();
}

void VGridInputTextBoxWithDropDown::ShowValue(const VString& text) {
  VArrayValue* items = listCommand->GetValueArray();
  VStr<255> item;
  // Elements count from 1 and the first match wins among equal texts. Without a match the current
  // element and the command's text stay as they were, and the value is still shown.
  for (int32_t n = 1; n <= items->GetCount(); ++n) {
    items->GetString(item, nullptr, n);
    if (SameGridText(item, text)) {
      items->SetCurrentElement(n);
      listCommand->SetText(this, item, kRedrawNone);
      break;
    }
  }
  VGridInputTextBox::ShowValue(text);
}

void VGridInputTextBoxWithDropDown::ShowChosenText() {
  VStr<255> text;
  listCommand->GetValueText(text);
  // The base class's ShowValue is named on purpose: this class's own would search the list again
  // and, with equal texts at 2 and 5, move the current element from 5 back to 2.
  VGridInputTextBox::ShowValue(text);
  SetModified(true);
  Invalidate(kRedrawLater);
}

bool VGridInputTextBoxWithDropDown::MouseDown(VClic& clic) {
  VRect arrow;
  dropDown->GetRect(arrow);
  // The click is in the box; the control's rectangle in the box's parent.
  if (!arrow.ContainsPoint(VPoint(clic.GetX() + GetX(), clic.GetY() + GetY()))) return VGridInputTextBox::MouseDown(clic);
  VStr<255> entered;
  // What was typed becomes the command's text before the list opens. Text that the lists refuse
  // leaves the command's text alone.
  if (GetValue(entered)) listCommand->SetText(this, entered, kRedrawNone);
  SelectAll();
  if (dropDown->Click(clic)) TakeFocus();
  return true;
}

int16_t VGridInputTextBoxWithDropDown::HandleKey(VKeySwitch& key) {
  const int16_t type = key.GetKeyType();
  if (type != kTypeUp && type != kTypeDown) return VGridInputTextBox::HandleKey(key);
  VArrayValue* items = listCommand ? listCommand->GetValueArray() : nullptr;
  if (!items) return kKeyNotHandled;
  const int32_t count = items->GetCount(), current = items->GetCurrentElement();
  int32_t next = current;
  // The steps stop at the ends instead of wrapping. In a list of 5, up goes from 4 to 3 and stays
  // at 1, down stays at 5; with nothing current, up starts at 5 and down at 1.
  if (type == kTypeUp) next = current < 1 ? count : std::max(current - 1, 1);
  else next = current < 1 ? 1 : std::min(current + 1, count);
  // An empty list changes nothing, but the key still counts as handled and does not reach the
  // editor.
  if (count > 0) {
    items->SetCurrentElement(next);
    VStr<255> text;
    items->GetString(text, nullptr, next);
    // ShowChosenText reads the command's text, so it has to be set first or the editor would show
    // the earlier choice.
    listCommand->SetText(this, text, kRedrawNone);
    ShowChosenText();
  }
  return kKeyHandled;
}

intptr_t VGridInputTextBoxWithDropDown::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code == kNoChoice) return 0;
  // The command's own number arriving as a message stands for a choice made; the answer is 1 even
  // when there is no editor to show it.
  if (code == kGridDropDownCommand) {
    if (GetTextEdit()) ShowChosenText();
    return 1;
  }
  VGridInputTextBox::SendMessage(sender, code, parameter);
  return 0;
}
