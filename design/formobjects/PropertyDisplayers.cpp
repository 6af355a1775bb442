/*
 * Shows and edits the rows of the property list. MakePropertyDisplayer picks a displayer by its
 * four-letter kind; the displayer creates its control, and Settle hides it and takes it out of the
 * list. SetRow later places the control in the row's value cell, SetActive shows it for editing,
 * and DrawValue paints the value while the control is hidden. A theme's UpdateRows settles which
 * of its rows appear, working on a table of state bytes by property number and on the shared
 * synonym groups.
 */
#include "design/formobjects/PropertyDisplayers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "design/formobjects/PropertyEditors.h"
#include "design/formobjects/PropertyList.h"
#include "design/formobjects/PropertyNumbers.h"
#include "design/formobjects/PropertyTables.h"
#include "design/formobjects/StyleSheetServices.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/ControlTemplate.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCheckRadioButton.h"
#include "toolbox/views/VColorChooser.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VEditBox.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/PatternList.h"
#include "toolbox/views/VLineWidthChooser.h"
#include "toolbox/views/VPatternChooser.h"
#include "toolbox/views/VPushButton.h"
#include "toolbox/views/VTextDropDown.h"

namespace {

constexpr int16_t kListFont = 5;
constexpr int32_t kCellColor = 27, kDisabledCellColor = 27, kValueColor = 10, kSwatchLineColor = 10;
constexpr int16_t kKeySpace = 32, kKeyLeft = 142, kKeyRight = 143;
constexpr int32_t kShownText = 40;
constexpr uint32_t kColorBits = 0x00FFFFFF;
constexpr int32_t kThickestSample = 10;
constexpr int32_t kThirdState = 2;
constexpr int16_t kPlainPattern = 6;
// The top bit of byte 63 of an 'XDRP' description: the drop-down opens without choices.
constexpr int32_t kDropFlagsAt = 63;
constexpr uint8_t kOpensWithoutChoices = 0x80;
constexpr int16_t kNoPatternText = 9016;
constexpr int32_t kPatternColor = 22;

bool OpensWithoutChoices(VResourceFile* file, int16_t resource) {
  const ControlTemplate data(file, TbFourCC("XDRP"), resource);
  return (data.GetByte(kDropFlagsAt) & kOpensWithoutChoices) != 0;
}

// A missing control, command or value array counts as no choices, just as an empty array does.
bool HasChoices(VControl* control) {
  VCommand* command = control ? control->GetCommand() : nullptr;
  return command && command->GetValueArray() && command->GetValueArray()->GetCount() > 0;
}

void DrawCellText(VPainter& painter, const VString& text, int32_t x, int32_t y, int32_t width, int32_t height) {
  painter.SetFontByNumber(kListFont);
  painter.SetTextColor(kValueColor);
  // The rectangle is one pixel lower in height than the cell, which leaves the last pixel row to
  // the line from DrawBottomLine.
  painter.DrawTextInRect(text, 0, 1, VRect(x + 2, y, width - 3, height - 1), true);
}

VStr<255> MacText(const std::string& s) {
  VStr<255> text;
  text.FromCString(s.c_str(), kCharSetMac);
  return text;
}

}  // namespace

// The order matters: the value is looked into only after the command has said that it has one.
bool HoldsNoValue(const VCommand& command) { return command.IsValueNull() || command.GetValue()->IsNull(); }

void PropertyDisplayer::SetRow(PropertyList*, int16_t row) { fRow = row; }

TruePropertyDisplayer::TruePropertyDisplayer(int32_t property, VControl* control)
    : fProperty(property), fControl(control) {}

// The displayer owns its control only while the control has no parent, the state that Settle and
// SetRow with row 0 leave it in.
TruePropertyDisplayer::~TruePropertyDisplayer() {
  // A control still in its cell goes with the view that holds it.
  if (fControl && !fControl->GetParent()) {
    fControl->PrepareToClose();
    delete fControl;
  }
}

// Brings a new control into its resting state; the derived constructors call it as their last
// step, after any choices are set. A null value becomes 0 before EnsureCommandValue runs. Without
// a parent the control belongs to this displayer until SetRow places it in a cell.
void TruePropertyDisplayer::Settle() {
  if (!fControl) return;
  if (VCommand* command = fControl->GetCommand(); command && command->IsValueNull()) command->SetLong(nullptr, 0, kRedrawNone);
  fControl->EnsureCommandValue();
  fControl->SetVisible(false);
  fControl->SetParent(nullptr);
}

// Returns 1 for a row that applies, 0 for none and -1 for a property that does not apply in the
// object's present state. In mode kDisplayApplicable such a -1 is also written back to the table
// as 0, so whoever reads the table afterwards finds the property absent.
int32_t TruePropertyDisplayer::UpdateRows(int8_t* table, bool hide, int16_t mode) {
  if (hide || !fControl) {
    fShown = false;
    return 0;
  }
  fShown = true;
  int8_t& byte = table[fProperty];
  if (byte == 1) return 1;
  if (byte == 0) {
    fShown = false;
    return 0;
  }
  if (mode != kDisplayApplicable) return -1;
  byte = 0;
  return 0;
}

// A row above 0 puts the control into column 2 of that row; 0 or less takes it out of the list. It
// becomes visible at once only when it is always visible or this displayer is the current row;
// otherwise DrawValue paints the cell.
void TruePropertyDisplayer::SetRow(PropertyList* list, int16_t row) {
  fRow = row;
  if (!fControl || !list) return;
  VCellScrolledView* pane = list->GetCellsPane();
  if (row > 0) {
    list->SetCellFrameInView(pane, 2, row, fControl, false);
    fControl->SetVisible(AlwaysVisible() || list->CurrentRow() == this);
    return;
  }
  // The control may still sit in the cell of an earlier row, so all rows are searched and the cell
  // is emptied before the parent is removed.
  if (fControl->GetParent()) {
    for (int32_t r = 1; r <= list->GetRowCount(); ++r)
      if (list->GetCellFrame(2, r, pane) == fControl) list->SetCellFrameInView(pane, 2, r, nullptr, false);
  }
  fControl->SetVisible(false);
  if (fControl->GetParent()) fControl->SetParent(nullptr);
}

// Returns 0 when the key was used and 1 when the caller should go on with it. The right arrow
// moves the keyboard into the control, which works only while it is visible.
int16_t TruePropertyDisplayer::HandleKey(PropertyList&, VKeySwitch& key) {
  if (key.GetKeyType() == kKeyRight && fControl && fControl->IsVisible()) {
    fControl->RequestFocus();
    return 0;
  }
  return 1;
}

// The name held by the control's command wins; the property table's name serves when there is no
// control, no command or an empty name.
std::string TruePropertyDisplayer::GetName() const {
  if (fControl && fControl->GetCommand()) {
    char buffer[256] = {};
    fControl->GetCommand()->GetNameString().ToCString(buffer, sizeof buffer, kCharSetMac);
    if (buffer[0]) return buffer;
  }
  return PropertyName(fProperty);
}

void TruePropertyDisplayer::FillCell(VPainter& painter, int32_t x, int32_t y, int32_t width, int32_t height) {
  painter.SetFillColor(kCellColor);
  painter.FillRectCoords(x, y, width, height);
}

void TruePropertyDisplayer::DrawBottomLine(VPainter& painter, int32_t x, int32_t y, int32_t width, int32_t height) {
  painter.SetLineColor(19);
  painter.DrawLineCoords(x, y + height - 1, x + width - 1, y + height - 1);
}

// The empty frame, 3 pixels inside the cell, stands for a value that is null, as when the selected
// objects differ.
void TruePropertyDisplayer::DrawHollow(VPainter& painter, int32_t x, int32_t y, int32_t width, int32_t height) {
  painter.SetLineColor(kValueColor);
  painter.FrameRectCoords(x + 3, y + 3, width - 6, height - 6);
}

// True means that the cell is finished, blank but for its bottom line, and the caller must draw
// nothing more. For an enabled row nothing is painted.
bool TruePropertyDisplayer::DrawDisabledValue(VPainter& painter, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (fEnabled) return false;
  painter.SetFillColor(kDisabledCellColor);
  painter.FillRectCoords(x, y, width, height);
  DrawBottomLine(painter, x, y, width, height);
  return true;
}

void TruePropertyDisplayer::DrawValue(VPainter& painter, PropertyList&, int32_t x, int32_t y, int32_t width,
                                      int32_t height, bool) {
  if (DrawDisabledValue(painter, x, y, width, height)) return;
  if (fControl && fControl->IsVisible()) return;  // the active control draws itself
  FillCell(painter, x, y, width, height);
  VStr<255> text;
  if (fControl) fControl->GetValueText(text);
  if (text.GetLength() > kShownText) text.Truncate(kShownText);
  painter.SetFontByNumber(kListFont);
  painter.SetTextColor(kValueColor);
  painter.DrawTextInRect(text, 0, 1, VRect(x + 2, y, width - 3, height - 1), true);
  DrawBottomLine(painter, x, y, width, height);
}

// Common start of the cells that draw a sample instead of text. It returns null when nothing is
// left to draw: the row is disabled, the visible control draws itself, or there is no value and
// the hollow frame has been drawn. Otherwise the background and bottom line are done and the
// command has a value to read.
VCommand* TruePropertyDisplayer::BeginSampleCell(VPainter& painter, int32_t x, int32_t y, int32_t width,
                                                 int32_t height) {
  if (DrawDisabledValue(painter, x, y, width, height)) return nullptr;
  if (fControl && fControl->IsVisible()) return nullptr;
  FillCell(painter, x, y, width, height);
  DrawBottomLine(painter, x, y, width, height);
  VCommand* command = fControl ? fControl->GetCommand() : nullptr;
  if (!command || HoldsNoValue(*command)) {
    DrawHollow(painter, x, y, width, height);
    return nullptr;
  }
  return command;
}

void TruePropertyDisplayer::SetActive(PropertyList& list, bool active) {
  if (!fControl) return;
  if (active) {
    // A control taken out of its cell while the row kept its number is placed again first, because
    // without a parent it would have nowhere to show.
    if (fRow > 0 && !fControl->GetParent()) SetRow(&list, fRow);
    fControl->SetVisible(true);
    fControl->Invalidate(kRedrawLater);
    return;
  }
  // The keyboard goes back to the list.
  if (fControl->IsFocused()) list.RequestFocus();
  // Hiding comes after the focus has moved to the list, so the keyboard is not left in a hidden
  // control.
  if (!AlwaysVisible()) fControl->SetVisible(false);
}

// The read-only state goes to the command, not to fEnabled, which UpdateRows of the theme sets;
// the refresh then shows both the new value and the new state.
void TruePropertyDisplayer::UpdateFromCommand(VCommand& command, bool readOnly) {
  command.SetEnabled(!readOnly, kRedrawLater);
  if (fControl) fControl->Refresh(kRedrawLater);
}

EditPropertyDisplayer::EditPropertyDisplayer(PropertyList& list, VPainter* painter, VResourceFile* file,
                                             int16_t resource, int32_t property)
    : TruePropertyDisplayer(property, new VEditBox(&list, painter, file, resource, property)) {
  Settle();
}

ButtonPropertyDisplayer::ButtonPropertyDisplayer(PropertyList& list, VPainter* painter, VResourceFile* file,
                                                 int16_t resource, int32_t property)
    : TruePropertyDisplayer(property, new VPushButton(&list, painter, file, resource, property)) {
  Settle();
}

DropDownPropertyDisplayer::DropDownPropertyDisplayer(PropertyList& list, VPainter* painter, VResourceFile* file,
                                                     int16_t resource, int32_t property)
    : TruePropertyDisplayer(property, new VTextDropDown(&list, painter, file, resource, property)) {
  // Remembered here because SetActive needs it later, when the template resource is no longer at
  // hand.
  fOpensWithoutChoices = OpensWithoutChoices(file, resource);
  // The style sheets are the database's: offered as they stand when the row is made.
  if (VCommand* command = fControl->GetCommand(); command && property == kPropStyleSheet) {
    std::vector<std::string> names;
    Installed<StyleSheetServices>().styleSheetNames(&names);
    auto* choices = new VArrayString(0);
    for (const std::string& name : names) choices->AppendString(MacText(name), false);
    command->SetValueArray(choices, false);
  }
  Settle();
}

// A drop-down with nothing to offer is not activated, unless its template allows it to open empty.
// Deactivation is always passed on, so a list that has lost its choices can still be closed.
void DropDownPropertyDisplayer::SetActive(PropertyList& list, bool active) {
  if (active && !HasChoices(fControl) && !fOpensWithoutChoices) return;
  TruePropertyDisplayer::SetActive(list, active);
}

PatternPropertyDisplayer::PatternPropertyDisplayer(PropertyList& list, VPainter* painter, VResourceFile* file,
                                                   int16_t resource, int32_t property)
    : TruePropertyDisplayer(property, new VPatternChooser(&list, painter, file, resource, property)) {
  Settle();
}

// Value 1 is shown as a text, and values from 2 up are patterns of the list, value 2 being the
// first. With 3 patterns, 2 to 4 draw a sample, while 5 gives 4 > 3 and draws nothing.
void PatternPropertyDisplayer::DrawValue(VPainter& painter, PropertyList&, int32_t x, int32_t y, int32_t width,
                                         int32_t height, bool) {
  VCommand* command = BeginSampleCell(painter, x, y, width, height);
  if (!command) return;
  const int32_t value = command->GetLong();
  if (value == 1) {
    VStr<255> text;
    if (VResourceFile* file = ProgramResourceFile()) file->GetIndString(text, kNoPatternText, 0);
    DrawCellText(painter, text, x, y, width, height);
    return;
  }
  // A value below 1 or beyond the list names no pattern: the cell stays empty.
  const std::vector<FillPattern> patterns = ReadPatternList();
  if (value < 2 || size_t(value - 1) > patterns.size()) return;
  painter.SetFillPatternBits(patterns[size_t(value - 2)].data());
  painter.SetFillColor(kPatternColor);
  painter.SetBackColor(0);
  painter.FillRectCoords(x + 3, y + 3, std::max(width - 6, 1), std::max(height - 6, 1));
  // The painter is shared with the cells drawn next, so the fill goes back to the plain pattern;
  // otherwise their backgrounds would be filled with this sample.
  painter.SetFillPattern(kPlainPattern);
}

KeySwitchPropertyDisplayer::KeySwitchPropertyDisplayer(PropertyList& list, VPainter* painter)
    : TruePropertyDisplayer(kPropShortcut, new KeySwitchEditor(&list, painter, kPropShortcut, kPropShortcutButton)) {
  Settle();
}

// Unlike the other text cells this one is painted even while the control is visible, and the text
// ends short of the right edge by the width of the editor's button. A missing or null value is
// drawn as shortcut 0.
void KeySwitchPropertyDisplayer::DrawValue(VPainter& painter, PropertyList&, int32_t x, int32_t y, int32_t width,
                                           int32_t height, bool) {
  if (DrawDisabledValue(painter, x, y, width, height)) return;
  FillCell(painter, x, y, width, height);
  VCommand* command = fControl ? fControl->GetCommand() : nullptr;
  const int32_t value = command && !HoldsNoValue(*command) ? command->GetLong() : 0;
  VStr<255> text;
  text.FromCString(ShortcutText(value).c_str(), kCharSetMac);
  painter.SetFontByNumber(kListFont);
  painter.SetTextColor(kValueColor);
  painter.DrawTextInRect(text, 0, 1, VRect(x + 2, y, std::max(width - kEditorButtonWidth - 3, 1), height - 1), true);
  DrawBottomLine(painter, x, y, width, height);
}

LinePropertyDisplayer::LinePropertyDisplayer(PropertyList& list, VPainter* painter, VResourceFile* file,
                                             int16_t resource, int32_t property)
    : TruePropertyDisplayer(property, new VLineWidthChooser(&list, painter, file, resource, property)) {
  Settle();
}

// A positive width is drawn as a bar, centred in the height and at most 10 thick: value 15 in a
// cell 18 high gives a bar of 10 that starts 4 below the top. Zero shows the control's own text,
// and a negative value leaves the cell blank.
void LinePropertyDisplayer::DrawValue(VPainter& painter, PropertyList&, int32_t x, int32_t y, int32_t width,
                                      int32_t height, bool) {
  VCommand* command = BeginSampleCell(painter, x, y, width, height);
  if (!command) return;
  const int32_t value = command->GetLong();
  if (value > 0) {
    const int32_t thickness = std::min(value, kThickestSample);
    painter.SetFillColor(kSwatchLineColor);
    painter.FillRectCoords(x + 3, y + (height - thickness) / 2, std::max(width - 9, 1), thickness);
  } else if (value == 0) {
    VStr<255> text;
    fControl->GetValueText(text);
    painter.SetFontByNumber(kListFont);
    painter.SetTextColor(kValueColor);
    painter.DrawTextInRect(text, 0, 1, VRect(x + 2, y, width - 3, height - 1), true);
  }
}

CheckBoxPropertyDisplayer::CheckBoxPropertyDisplayer(PropertyList& list, VPainter* painter, VResourceFile* file,
                                                     int16_t resource, int32_t property)
    : TruePropertyDisplayer(property, new VCheckBox(&list, painter, file, resource, property)) {
  Settle();
}

void CheckBoxPropertyDisplayer::DrawValue(VPainter& painter, PropertyList&, int32_t x, int32_t y, int32_t width,
                                          int32_t height, bool) {
  // The control learns of a changed enabled state here, while its cell is drawn; the comparison
  // avoids setting it again on each redraw. Only the background is painted below, not the box.
  if (fControl && fControl->IsEnabled() != fEnabled) fControl->SetEnabled(fEnabled);
  FillCell(painter, x, y, width, height);
  DrawBottomLine(painter, x, y, width, height);
}

int16_t CheckBoxPropertyDisplayer::HandleKey(PropertyList& list, VKeySwitch& key) {
  if (key.GetKeyType() == kKeySpace && fEnabled && fControl && fControl->GetCommand()) {
    VCommand* command = fControl->GetCommand();
    // Only 0 becomes 1; both 1 and the third state 2 become 0, so the first press on a mixed box
    // clears it. The value is set before the message goes out, so that the list finds the new one
    // in the command.
    command->SetLong(nullptr, command->GetLong() == 0 ? 1 : 0, kRedrawLater);
    list.SendMessage(fControl, command->GetNumber(), 0);
    return 0;
  }
  return TruePropertyDisplayer::HandleKey(list, key);
}

// A null value becomes the third state 2 before the base class refreshes the control, so objects
// that differ show neither checked nor unchecked.
void CheckBoxPropertyDisplayer::UpdateFromCommand(VCommand& command, bool readOnly) {
  if (HoldsNoValue(command)) command.SetLong(nullptr, kThirdState, kRedrawLater);
  TruePropertyDisplayer::UpdateFromCommand(command, readOnly);
}

ColorPropertyDisplayer::ColorPropertyDisplayer(PropertyList& list, VPainter* painter, VResourceFile* file,
                                               int16_t resource, int32_t property)
    : TruePropertyDisplayer(property, new VColorChooser(&list, painter, file, resource, property)) {
  // The two named choices: the automatic colour, then the colour that the objects differ in.
  if (VCommand* command = fControl->GetCommand(); command && !command->GetValueArray()) {
    auto* names = new VArrayString(0);
    for (const char* name : {"Automatic", "Mixed"}) names->AppendString(MacText(name), false);
    command->SetValueArray(names, false);
  }
  Settle();
}

void ColorPropertyDisplayer::DrawValue(VPainter& painter, PropertyList&, int32_t x, int32_t y, int32_t width,
                                       int32_t height, bool) {
  VCommand* command = BeginSampleCell(painter, x, y, width, height);
  if (!command) return;
  // Read as unsigned, so a negative number lands above 0xFFFFFF: -1 becomes 0xFFFFFFFF and is
  // shown as a name, while 0x00FF00 is drawn as a swatch.
  const uint32_t value = uint32_t(command->GetLong());
  if (value <= kColorBits) {
    painter.SetFillRGB(COLORREF(value));
    painter.FillRectCoords(x + 3, y + 3, std::max(width - 6, 1), std::max(height - 6, 1));
    return;
  }
  VStr<255> text;
  if (VArrayValue* names = command->GetValueArray(); names && names->GetCount() > 0) names->GetString(text, nullptr, 1);
  painter.SetFontByNumber(kListFont);
  painter.SetTextColor(kValueColor);
  painter.DrawTextInRect(text, 0, 1, VRect(x + 2, y, width - 3, height - 1), true);
}

// The result is null for a kind not listed, which the caller must check. 'KSED' takes neither
// resource nor property number from the arguments: its displayer is always that of kPropShortcut.
std::unique_ptr<TruePropertyDisplayer> MakePropertyDisplayer(TbTypeCode kind, PropertyList& list, VPainter* painter,
                                                             VResourceFile* file, int16_t resource, int32_t property) {
  switch (kind) {
    case TbFourCC("XEDT"): return std::make_unique<EditPropertyDisplayer>(list, painter, file, resource, property);
    case TbFourCC("XBUT"): return std::make_unique<ButtonPropertyDisplayer>(list, painter, file, resource, property);
    case TbFourCC("XDRP"): return std::make_unique<DropDownPropertyDisplayer>(list, painter, file, resource, property);
    case TbFourCC("XLCH"): return std::make_unique<LinePropertyDisplayer>(list, painter, file, resource, property);
    case TbFourCC("XCHK"): return std::make_unique<CheckBoxPropertyDisplayer>(list, painter, file, resource, property);
    case TbFourCC("XCCH"): return std::make_unique<ColorPropertyDisplayer>(list, painter, file, resource, property);
    case TbFourCC("XPCH"): return std::make_unique<PatternPropertyDisplayer>(list, painter, file, resource, property);
    case TbFourCC("KSED"): return std::make_unique<KeySwitchPropertyDisplayer>(list, painter);
    default: return nullptr;
  }
}

ThemePropertyDisplayer::ThemePropertyDisplayer(PropertyList&, const std::string& name, int16_t icon, int16_t menu,
                                               int16_t theme)
    : fName(name), fIcon(icon), fMenu(menu), fSwitchProperty(ThemeSwitchProperty(theme)), fTheme(theme) {
  // A theme without a switch property starts in state 2, one with a switch in state 0.
  fSwitchState = fSwitchProperty ? 0 : 2;
  if (icon != 0) {
    fIconImage = std::make_unique<VIcon>(VIcon::VIconFromResource(ProgramResourceFile(), icon));
    // An icon without a width is dropped, so a non-null fIconImage has something to draw.
    if (fIconImage->GetWidth() <= 0) fIconImage.reset();
  }
}

ThemePropertyDisplayer::~ThemePropertyDisplayer() = default;

// Works in three passes: note which rows apply, rewrite the table by mode and synonym group, then
// show the rows whose byte is 1. The result counts the theme's own line: 3 shown rows give 4 when
// expanded and 1 when collapsed, and a theme with none gives 0.
int32_t ThemePropertyDisplayer::UpdateRows(int8_t* table, bool hide, int16_t mode) {
  if (hide) {
    for (auto& row : fRows) {
      row->SetShown(false);
      row->SetEnabled(false);
    }
    fShown = false;
    return 0;
  }
  CSynonymProperties& synonyms = SynonymProperties();
  // The synonym object is shared, so marks left by another theme are cleared first, and
  // ResolveGroups must wait until all rows of this theme have been marked.
  synonyms.Reset();
  bool anyApplicable = false;
  for (auto& row : fRows) {
    const int32_t p = row->GetPropertyNumber();
    if (!p) continue;
    // Taken from the table before the second pass raises other bytes to 1, so a row that is shown
    // only because of the mode stays disabled.
    row->SetEnabled(table[p] == 1);
    if (table[p] == 1) {
      synonyms.MarkPresent(p);
      anyApplicable = true;
    }
  }
  // With no applicable row, and outside kDisplayAll, the table stays as it is; a byte of -1 then
  // fails the test for 1 below and the theme disappears.
  if (anyApplicable || mode == kDisplayAll) {
    synonyms.ResolveGroups();
    for (auto row = fRows.rbegin(); row != fRows.rend(); ++row) {
      const int32_t p = (*row)->GetPropertyNumber();
      if (!p) continue;
      int8_t& byte = table[p];
      switch (synonyms.StateOf(p)) {
        case CSynonymProperties::kPresent: byte = 1; break;
        case CSynonymProperties::kHidden: byte = 0; break;
        case CSynonymProperties::kShownByMode:
          // A -1 becomes visible in modes other than kDisplayApplicable. A 0 needs kDisplayAll, or
          // here, for a member of a synonym group, kDisplaySynonyms as well.
          if (byte == -1) byte = mode != kDisplayApplicable ? 1 : 0;
          else if (byte == 0 && (mode == kDisplayAll || mode == kDisplaySynonyms)) byte = 1;
          break;
        default:
          if (byte == -1) byte = mode != kDisplayApplicable ? 1 : 0;
          else if (byte == 0 && mode == kDisplayAll) byte = 1;
          break;
      }
    }
  }
  int32_t shown = 0;
  for (auto& row : fRows) {
    const int32_t p = row->GetPropertyNumber();
    // A row without a property number or without a control is not shown, whatever the table says.
    const bool on = p && table[p] == 1 && row->GetControl();
    row->SetShown(on);
    if (on) ++shown;
  }
  fShown = shown != 0;
  if (!shown) return 0;
  return fExpanded ? shown + 1 : 1;
}

int16_t ThemePropertyDisplayer::HandleKey(PropertyList& list, VKeySwitch& key) {
  switch (key.GetKeyType()) {
    case kKeySpace: fExpanded = !fExpanded; break;
    case kKeyLeft: fExpanded = false; break;
    case kKeyRight: fExpanded = true; break;
    default: return 1;
  }
  // Expanding or collapsing changes the number that UpdateRows returns, so the list has to lay out
  // its rows again. This runs even when the arrow key left the state as it was.
  list.Update(nullptr, true, false);
  return 0;
}
