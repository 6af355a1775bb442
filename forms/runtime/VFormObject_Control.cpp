#include "forms/runtime/VFormObject_Control.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "forms/runtime/VFormObject_PictureButton.h"
#include "forms/runtime/EntryContextHelpers.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormObjectDrag.h"
#include "forms/runtime/FormEditCommands.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/ObjectTextLanguage.h"
#include "forms/runtime/TextReferences.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormListContext.h"
#include "forms/runtime/VFormWindow.h"
#include "platform/host/HostTextServices.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbUserSettings.h"
#include "language/core/LanguageTask.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/dialogs/SpellingDialog.h"
#include "toolbox/text/SpellCheckRun.h"
#include "toolbox/text/SpellingBinding.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/looks/VIObj.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/text/NativeTextEdit.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "language/core/DisplayFormats.h"
#include "language/core/RealTextConversion.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/TimeTexts.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr uint8_t kKeyEnter = 3, kKeyBackspace = 8, kKeyReturn = 13, kKeySpace = 32, kKeyDelete = 127;
constexpr uint8_t kKeyHome = 1, kKeyEnd = 4, kKeyLeft = 28, kKeyRight = 29, kKeyUp = 30;
constexpr int16_t kEntryInset = 3;
// A text field or text variable holds up to the length of a text; every other area a short string.
constexpr size_t kLongestText = 32000, kLongestShortText = 255;
constexpr size_t kLongestEntryFilter = 255;
// The text frame's justification of an alignment code: 2 right, 3 centre; 0 (its own, left) for the others.
int16_t EditorJustification(int16_t alignment) {
  switch (HorizontalOf(alignment)) {
    case 1: return 3;
    case 2: return 2;
    default: return 0;
  }
}
// A row's Boolean states.
// The room the look gives each label of a Boolean pair for its button.
constexpr int16_t kBooleanLabelRoom = 40;
// The editor paints the field's white under its text itself: a redraw of it alone, into a buffer of
// its own size, would otherwise show black around the text, and a redraw of the form under it would
// load every row of a list while one of them is being typed in.
constexpr uint32_t kOneLineEditor = kTextEditEnabled | kTextEditVisible;
constexpr uint32_t kScrolledTextEditor = kOneLineEditor | kTextEditMultiLine | kTextEditWordWrap | kTextEditWantReturn;
constexpr int32_t kMacRoman = 0;

// The key types of the keys that move and edit, for keys that came as a character only.
struct CharType {
  uint8_t character;
  int16_t keyType;
};
constexpr CharType kEditingKeys[] = {
    {1, 138},  {4, 139},  {11, 140}, {12, 141}, {28, 142},
    {29, 143}, {30, 144}, {31, 145}, {8, 149},  {127, 150},
};

// A printable character of 128 and above has no key type: as its own code it would read as one of
// the function and navigation keys (a layout's a-umlaut as Home), so it goes to the text as typed.
int16_t KeyTypeOf(uint8_t character) {
  for (const CharType& k : kEditingKeys)
    if (k.character == character) return k.keyType;
  return character < 0x80 ? character : 0;
}

char16_t UnicodeOf(uint8_t character) {
  if (character < 0x80) return char16_t(character);
  const char text[2] = {char(character), 0};
  VText converted;
  converted.FromCString(text, kMacRoman);
  return converted.GetLength() == 1 ? converted.GetUniChar(1) : char16_t(character);
}

bool IsNavigationKey(uint8_t c) { return c == 1 || c == 4 || c == 11 || c == 12 || (c >= 28 && c <= 31); }

bool IsButtonKind(uint8_t kind) {
  return kind == kActiveButton || kind == kActiveDefaultButton || kind == kActiveInvisibleButton ||
         kind == kActiveHighlightButton || kind == kActiveBevelButton;
}

bool IsPressableKind(uint8_t kind) {
  return IsButtonKind(kind) || kind == kActiveRadio || kind == kActiveCheckBox || kind == kActiveRadioPicture ||
         kind == kActiveBevelCheck || kind == kActiveBevelRadio;
}

bool IsArrowKey(uint8_t c) { return c >= 28 && c <= 31; }

}  // namespace

bool VFormObject_Control::HasEntryArea() const {
  const RuntimeObjectRecord& r = *GetRecord();
  const bool entry = r.type == kRecordField || (r.type == kRecordActive && (r.kind == kActiveEnterable || r.kind == kActiveComboBox));
  return entry && !IsPictureObject() && !IsBooleanField();
}

size_t VFormObject_Control::LongestEntry() const {
  const RuntimeObjectRecord& r = *GetRecord();
  if (r.type == kRecordField) return FieldTypeOf() == kFieldText ? kLongestText : kLongestShortText;
  return GetValueType() == kLangText ? kLongestText : kLongestShortText;
}

bool VFormObject_Control::IsBooleanField() const {
  return GetRecord()->type == kRecordField && FieldTypeOf() == kFieldBoolean;
}

bool VFormObject_Control::BooleanFieldValue() const {
  LangValue value;
  if (!GetValue(value)) return false;
  if (value.tag == kLangBoolean) return value.boolean != 0;
  return GetLongValue() != 0;
}

bool VFormObject_Control::InListRows() const { return dynamic_cast<const VFormListContext*>(GetContext()) != nullptr; }

// In a list's rows the object is drawn in every row, but typed in only in the row entered: the
// others show their own values, unfocused.
bool VFormObject_Control::EditedHere() const {
  const auto* rows = dynamic_cast<const VFormListContext*>(GetContext());
  return !rows || rows->DrawingRow() < 0 || rows->DrawingRow() == rows->EnteredRow();
}

int32_t VFormObject_Control::BooleanFieldState() const {
  if (const auto* rows = dynamic_cast<const VFormListContext*>(GetContext())) {
    const int32_t stored = rows->BooleanLineState(this, rows->ObjectRow());
    if (stored >= 0) return stored;
  }
  return BooleanFieldValue() ? kBooleanTrue : kBooleanFalse;
}

bool VFormObject_Control::IsPictureObject() const {
  const RuntimeObjectRecord& r = *GetRecord();
  if (r.type == kRecordField) return FieldTypeOf() == kFieldPicture;
  if (r.type != kRecordActive || r.kind != kActiveEnterable) return false;
  return GetValueType() == kLangPicture;
}

bool VFormObject_Control::IsPasswordEntry() const {
  return HasEntryArea() && GetRecord()->font == kPasswordFontNumber;
}

bool VFormObject_Control::IsInteractive() const {
  const RuntimeObjectRecord& r = *GetRecord();
  if (r.type == kRecordField || r.kind == kActiveDisplay) return true;
  return !IsDisabled();
}

bool VFormObject_Control::IsEnterable() const { return HasEntryArea(); }

bool VFormObject_Control::IsFieldEnterableNow() const {
  const RuntimeObjectRecord& r = *GetRecord();
  return r.type == kRecordField && !fNotEnterable && (!r.entry || r.entry->enterable);
}

bool VFormObject_Control::CanTakeFocus(int16_t how) const {
  const RuntimeObjectRecord& r = *GetRecord();
  if (r.IsHidden()) return false;
  if (HasEntryArea() && (fNotEnterable || (r.entry && !r.entry->enterable))) return false;
  if (IsBooleanField()) {
    // Only when the record lets it take the focus, and by the tab key only with its tab flag too.
    if (!IsFieldEnterableNow() || !(r.flags & kRecordFlagFocusable)) return false;
    return how != kFocusByTab || (r.flags & kRecordFlagTab) != 0;
  }
  if (r.type == kRecordField) return true;
  if (r.variable.empty()) return false;
  // A clear button, like every edit command's and a list action's, leaves the focus on what it acts on.
  if (how == kFocusByClick &&
      (r.action == kActionClear || EntryEditItemOfAction(r.action) != 0 || ActsOnFocusList(r.action)))
    return false;
  switch (r.kind) {
    case kActiveEnterable: case kActiveComboBox: case kActiveButton: case kActiveRadio: case kActiveCheckBox: case kActiveDefaultButton:
    case kActiveBevelButton: case kActiveBevelCheck: case kActiveBevelRadio:
      return true;
    default: return false;
  }
}

std::string VFormObject_Control::ValueText() const {
  LangValue value;
  if (!GetValue(value)) return std::string();
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  if (LangValueText(value, &chars, &length)) return std::string(reinterpret_cast<const char*>(chars), size_t(length));
  unsigned char text[256];
  if (value.tag == kLangDate) {
    if (value.date.day == 0 && value.date.month == 0 && value.date.year == 0) return std::string();
    // Eight input positions hold the full year.
    FormatDate(DateRec{value.date.day, value.date.month, value.date.year}, text, EntryDateStyle(&fFilter, GetRecord()->format));
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  if (value.tag == kLangTime) {
    FormatTime(value.longValue, text, 1);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  double number = 0;
  if (!LangValueNumber(value, &number)) return std::string();
  char buffer[64];
  if (number == std::floor(number) && std::fabs(number) < 1e15) {
    // Whole numbers are most of what a form shows: the integer form writes the same digits, faster.
    if (number == 0) return std::signbit(number) ? "-0" : "0";
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, int64_t(number)).ptr;
    return std::string(buffer, end);
  }
  std::snprintf(buffer, sizeof buffer, "%g", number);
  return buffer;
}

uint8_t VFormObject_Control::FieldTypeOf() const {
  const RuntimeObjectRecord& r = *GetRecord();
  if (r.type != kRecordField) return 255;
  return FieldType(GetContext()->GetFieldDescriptor(r.tableIndex), r.fieldNumber);
}

std::string VFormObject_Control::DisplayText() const {
  const RuntimeObjectRecord& r = *GetRecord();
  std::string shown = ValueText();
  if (r.type != kRecordField) {
    // A variable holding a number shows it through the object's number format, as a field would.
    const uint8_t held = GetValueType();
    if (r.format.empty() || shown.size() > 80 || (r.format.size() == 1 && uint8_t(r.format[0]) < 32) ||
        (held != kLangReal && held != kLangLong && held != kLangInteger))
      return shown;
    unsigned char text[256], format[256];
    ToPString(shown, text);
    ToPString(r.format, format);
    FormatNumberText(text, format);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  const uint8_t type = FieldTypeOf();
  const bool oneCode = r.format.size() == 1 && uint8_t(r.format[0]) < 32;
  LangValue value;
  if ((type == kFieldDate || type == kFieldTime) && oneCode && GetValue(value)) {
    // A one-character format is the style of the field's type.
    unsigned char text[256];
    if (type == kFieldDate && value.tag == kLangDate) {
      if (value.date.day == 0 && value.date.month == 0 && value.date.year == 0) return std::string();
      FormatDate(DateRec{value.date.day, value.date.month, value.date.year}, text, int16_t(r.format[0]));
      return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    if (type == kFieldTime && value.tag == kLangTime) {
      FormatTime(value.longValue, text, int16_t(r.format[0]));
      return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }
  }
  if (r.format.empty() || shown.size() > 80) return shown;
  unsigned char text[256], format[256];
  ToPString(shown, text);
  ToPString(r.format, format);
  if (type == kFieldReal || type == kFieldInteger || type == kFieldLong) FormatNumberText(text, format);
  else if (type == kFieldAlpha || type == kFieldText) FormatAlphaText(text, format);
  else return shown;
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The text wraps in the area left of the bar and shows from the first line scrolled to; while it is
// edited the editor draws it and the bar follows the editor.
void VFormObject_Control::DrawTextArea(VPainter& painter, const RuntimeObjectRecord& r, const ObjectRect& place,
                                       int32_t state) {
  DrawLookElementIn(painter, kElementTextField, state, std::string(), place);
  const ObjectRect inside = TextInside();
  const bool unwrapped = HasHorizontalTextBar();
  BarPosition position;
  if (!fEditor || !EditedHere()) {
    SetRecordFont(painter, r);
    fTextLineHeight = FontLineHeight(painter);
    const std::string text = ShownText();
    // With a horizontal bar the lines break at returns only and are scrolled sideways instead.
    const std::vector<std::string> lines = unwrapped ? SplitTextLines(text) : WrapTextLines(painter, text, inside.right - inside.left);
    fTextLines = int32_t(lines.size());
    position = TextScrollPosition();
    fTextFirst = position.first;
    fTextWidest = 0;
    if (unwrapped)
      for (const std::string& line : lines) fTextWidest = std::max(fTextWidest, int32_t(std::ceil(TextWidth(painter, line))));
    fTextLeft = std::clamp(fTextLeft, 0, HorizontalTextPosition().most);
    const int32_t shift = unwrapped ? fTextLeft : 0;
    painter.PushClip(false);
    painter.ClipRect(VRect(inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top), true);
    for (int32_t n = fTextFirst, top = inside.top; n < fTextLines && top < inside.bottom; ++n, top += fTextLineHeight) {
      const int32_t width = unwrapped ? std::max<int32_t>(fTextWidest, inside.right - inside.left) : inside.right - inside.left;
      const ObjectRect line{int16_t(top), int16_t(inside.left - shift), int16_t(std::min<int32_t>(top + fTextLineHeight, inside.bottom)),
                            int16_t(std::min<int32_t>(inside.left - shift + width, 32000))};
      DrawValueText(painter, lines[size_t(n)], line, 0);
    }
    painter.PopClip();
  }
  if (HasTextScrollBar()) DrawVerticalBar(painter, TextBarRect(), fEditor ? TextScrollPosition() : position);
  if (unwrapped) DrawHorizontalBar(painter, HorizontalTextBarRect(), HorizontalTextPosition());
}

namespace {

// The whole text's lines, wrapped within the box's insets, in the record's font.
std::vector<std::string> WholeTextLines(VPainter& painter, const RuntimeObjectRecord& r, const ObjectRect& place,
                                        const std::string& text) {
  SetRecordFont(painter, r);
  return WrapTextLines(painter, text, std::max(place.right - place.left - 2 * kEntryInset, 1));
}

}  // namespace

int16_t VFormObject_Control::WholeTextHeight(VPainter& painter, int16_t* lineHeight) {
  const std::vector<std::string> lines = WholeTextLines(painter, *GetRecord(), GetRecord()->rect, DisplayText());
  *lineHeight = FontLineHeight(painter);
  return int16_t(std::min<int32_t>(int32_t(lines.size()) * *lineHeight + 2, 32000));
}

namespace {

// On paper a field shows its value and the frame its border style gives it (none, plain frames
// one pixel outside its rectangle, look borders two pixels outside), not the box it is entered in.
void DrawPrintedBorder(VPainter& painter, const RuntimeObjectRecord& r, const ObjectRect& place) {
  const int16_t style = int16_t(std::clamp<int16_t>(r.borderStyle, 0, 7));
  if (style == 0) return;
  const int32_t outside = style <= 2 ? 1 : 2;
  painter.SetLineRGB(RGB(0, 0, 0));
  painter.SetLineSize(1);
  for (int32_t i = 1; i <= outside; ++i)
    painter.FrameRectCoords(place.left - i, place.top - i, place.right - place.left + 2 * i,
                            place.bottom - place.top + 2 * i);
}

}  // namespace

void VFormObject_Control::DrawWholeText(VPainter& painter) {
  const RuntimeObjectRecord& r = *GetRecord();
  const ObjectRect place = GetWindowRect();
  if (HasEntryArea() && painter.IsPrinting()) DrawPrintedBorder(painter, r, place);
  else if (HasEntryArea()) DrawLookElementIn(painter, kElementTextField, kElementNormal, std::string(), place);
  const std::vector<std::string> lines = WholeTextLines(painter, r, place, DisplayText());
  const int16_t height = FontLineHeight(painter);
  int32_t top = place.top + 1;
  for (const std::string& line : lines) {
    if (top >= place.bottom) break;
    const ObjectRect band{int16_t(top), int16_t(place.left + kEntryInset), int16_t(std::min<int32_t>(top + height, 32000)),
                          int16_t(place.right - kEntryInset)};
    DrawValueText(painter, line, band, 0);
    top += height;
  }
}

std::string VFormObject_Control::ShownText() const { return fEditing && EditedHere() ? fEntered : ValueText(); }

void VFormObject_Control::DrawValueText(VPainter& painter, const std::string& text, const ObjectRect& rect,
                                        int16_t alignment) const {
  const int16_t horizontal = alignment != 0 ? alignment : HorizontalOf(GetRecord()->alignment);
  DrawRecordText(painter, *GetRecord(), text, rect, horizontal, IsDisabled());
}

void VFormObject_Control::MeasureValueText(VPainter& painter, const std::string& text, int32_t wrapAt, int32_t* width,
                                           int32_t* height) const {
  SetRecordFont(painter, *GetRecord());
  MeasureWrappedText(painter, text, wrapAt, width, height);
}

ObjectRect VFormObject_Control::TextInside() const {
  const ObjectRect place = EntryArea();
  const int16_t right = HasTextScrollBar() ? TextBarRect().left : place.right;
  const int16_t bottom = HasHorizontalTextBar() ? HorizontalTextBarRect().top : int16_t(place.bottom - 1);
  return ObjectRect{int16_t(place.top + 1), int16_t(place.left + kEntryInset), bottom, int16_t(right - kEntryInset)};
}

void VFormObject_Control::Draw(VPainter& painter) {
  const RuntimeObjectRecord& r = *GetRecord();
  if (r.IsHidden()) return;
  const ObjectRect place = GetWindowRect();
  const bool edited = EditedHere();
  const bool focused = IsFocusObject() && edited;
  const int32_t disabled = IsDisabled() ? kElementDisabled : kElementNormal;
  if (IsPictureObject()) {
    LangValue value;
    if (GetValue(value) && !fPicture.dragging) {
      DrawPictureValue(painter, place, value, PictureDisplayFormat(r.format));
    } else if (fPicture.dragging && value.tag == kLangPicture) {
      // While dragged, a copy shows the picture at the offset it has reached.
      // The handle is copied through a local: the value's payload is packed.
      LangValue moved = value;
      TbHandle copy = value.sized.handle;
      if (TbHandToHand(&copy) == 0) {
        moved.sized.handle = copy;
        WritePictureTrailer(moved.sized.handle, fPicture.trailer);
        DrawPictureValue(painter, place, moved, PictureDisplayFormat(r.format));
        TbDisposeHandle(moved.sized.handle);
      }
    }
    if (focused) DrawFocusFrame(painter, place);
    return;
  }
  if (IsBooleanField()) {
    if (DrawInFormLook(painter)) return;
    DrawBooleanFieldState(painter, r, BooleanFieldState(), disabled == kElementDisabled, place);
    if (focused) DrawFocusFrame(painter, place);
    return;
  }
  if (HasTextScrollBar() || HasHorizontalTextBar()) {
    DrawTextArea(painter, r, place, disabled);
    if (focused) DrawFocusFrame(painter, place);
    return;
  }
  if (HasEntryArea()) {
    const bool printing = painter.IsPrinting();
    if (printing) DrawPrintedBorder(painter, r, place);
    else DrawLookElementIn(painter, kElementTextField, disabled, std::string(), place);
    const ObjectRect inside{place.top, int16_t(place.left + 3), place.bottom, int16_t(place.right - 3)};
    if (printing || !fEditor || !edited) {
      const std::string text = !printing && fEditing && edited ? fEntered : DisplayText();
      DrawValueText(painter, IsPasswordEntry() ? MaskedPasswordText(text.size()) : text, inside, 0);
    }
    if (focused && !printing) DrawFocusFrame(painter, place);
    return;
  }
  switch (r.kind) {
    case kActiveDisplay: {
      // A picture shown for display only is drawn as an entered one is, without its gestures.
      LangValue value;
      if (GetValueType() == kLangPicture && GetValue(value)) {
        DrawPictureValue(painter, place, value, PictureDisplayFormat(r.format));
        break;
      }
      // A display two lines high or more wraps its text (an alert's message) instead of cutting it.
      SetRecordFont(painter, r);
      const bool wrap = place.bottom - place.top >= 2 * FontLineHeight(painter);
      DrawRecordText(painter, r, DisplayText(), place, 0, IsDisabled(), wrap);
      break;
    }
    case kActiveButton: case kActiveDefaultButton:
      if (DrawInFormLook(painter)) return;
      DrawLookElementIn(painter, kElementPushButton, disabled, r.format, place);
      break;
    case kActiveRadio: case kActiveCheckBox: {
      if (DrawInFormLook(painter)) return;
      const int32_t state = GetLongValue() == 1 ? kElementOn : kElementNormal;
      DrawLookElementIn(painter, r.kind == kActiveRadio ? kElementRadioButton : kElementCheckBox,
                        disabled == kElementDisabled ? kElementDisabled : state, r.format, place);
      break;
    }
    case kActiveInvisibleButton: break;
    case kActiveHighlightButton: case kActiveRadioPicture:
      // Drawn over what lies under them: inverted while on (radio pictures) or pressed.
      if (r.kind == kActiveRadioPicture && GetLongValue() != 0) painter.InvertRectCoords(place.left, place.top, place.right - place.left, place.bottom - place.top);
      break;
    default: DrawLookElementIn(painter, kElementEtchedFrame, kElementNormal, std::string(), place); break;
  }
  if (focused) DrawFocusFrame(painter, place);
}

bool VFormObject_Control::IsRadioPartner(const VFormObject_Control& other) const {
  const RuntimeObjectRecord &a = *GetRecord(), &b = *other.GetRecord();
  if (a.type != kRecordActive || b.type != kRecordActive || a.kind != b.kind) return false;
  if (a.kind != kActiveRadio && a.kind != kActiveRadioPicture && a.kind != kActiveBevelRadio) return false;
  if (a.variable.empty() || b.variable.empty()) return false;
  return std::toupper(uint8_t(a.variable[0])) == std::toupper(uint8_t(b.variable[0]));
}

bool IsPushLikeObject(const VFormObject& object) {
  const RuntimeObjectRecord& r = *object.GetRecord();
  if (r.type != kRecordActive) return false;
  switch (r.kind) {
    case kActiveButton: case kActiveInvisibleButton: case kActiveHighlightButton: case kActiveBevelButton:
    case kActiveDefaultButton: case kActiveSplitter:
      return true;
    case kActivePictureButton: {
      constexpr uint32_t kBackToFirst = 0x20;
      auto* button = dynamic_cast<const VFormObject_PictureButton*>(&object);
      return button && (button->Settings().options & kBackToFirst) != 0;
    }
    default: return false;
  }
}

void VFormObject_Control::ClickAction(int16_t event) {
  // An entry raises the event with its end checks; a form only shown hands it to the methods.
  if (FormEntry* entry = GetContext()->GetEntryContext()) entry->RaiseObjectEvent(this, event);
  else GetContext()->DeliverObjectEvent(this, event);
  const int16_t action = GetRecord()->action;
  // The clear action works on the object being entered, whoever shows the form.
  if (action == kActionClear) {
    if (VFormObject* focus = GetContext()->GetFocusObject(); focus && focus != this) focus->RunClearCommand();
    return;
  }
  if (GoToPageByValue(*this)) return;
  FormEntry* entry = GetContext()->GetEntryContext();
  if (!entry) return;
  if (action == kActionAccept || action == kActionCancel) entry->RequestEnd(action);
  else if (action != 0) entry->RunEntryAction(action);
}

bool VFormObject_Control::RunClearCommand() {
  const RuntimeObjectRecord& r = *GetRecord();
  if (IsBooleanField() || IsPictureObject()) {
    if (fNotEnterable || (r.entry && !r.entry->enterable) || IsDisabled()) return false;
    LangValue value;
    if (IsBooleanField()) {
      value.tag = kLangBoolean;
      value.boolean = 0;
    } else {
      value.tag = kLangPicture;
      value.sized.size = 0;
      value.sized.handle = TbNewHandle(0);
      if (!value.sized.handle) return false;
    }
    const bool stored = SetValue(value);
    if (value.tag == kLangPicture) TbDisposeHandle(value.sized.handle);
    if (!stored) return false;
    Invalidate();
    PostFormEvent(kEventDataChange, 0);
    PostFormEvent(kEventAfterEdit, 1);
    return true;
  }
  int32_t start = 0, end = 0;
  if (!GetEntrySelection(&start, &end) || start == end) return false;
  TypeCharacter(kKeyDelete, KeyTypeOf(kKeyDelete), 0);
  fModified = true;
  Invalidate();
  PostFormEvent(kEventAfterEdit, 1);
  return true;
}

void VFormObject_Control::TurnOffRadioPartners() {
  for (VFormObject* o : GetContext()->CurrentObjects()) {
    auto* partner = dynamic_cast<VFormObject_Control*>(o);
    if (partner && partner != this && IsRadioPartner(*partner) && partner->GetLongValue() != 0) partner->SetLongValue(0);
  }
}

// A press is taken whole when it comes (the form's input arrives through the process's queue), so
// each tracker is the value change of a press released inside.
bool VFormObject_Control::TrackPushButton() {
  SetLongValue(1);
  return true;
}

bool VFormObject_Control::TrackHighlightButton() { return TrackPushButton(); }

bool VFormObject_Control::TrackRadioButton() {
  SetLongValue(1);
  TurnOffRadioPartners();
  return true;
}

// A radio picture that is on turns off when pressed.
bool VFormObject_Control::TrackRadioPicture() {
  SetLongValue(GetLongValue() == 0 ? 1 : 0);
  TurnOffRadioPartners();
  return true;
}

bool VFormObject_Control::TrackCheckBox() {
  SetLongValue(GetLongValue() == 0 ? 1 : 0);
  return true;
}

void VFormObject_Control::Press() {
  const RuntimeObjectRecord& r = *GetRecord();
  if (r.IsHidden() || IsDisabled() || r.type != kRecordActive) return;
  bool clicked = false;
  switch (r.kind) {
    case kActiveButton: case kActiveDefaultButton: case kActiveInvisibleButton: case kActiveBevelButton:
      clicked = TrackPushButton();
      break;
    case kActiveHighlightButton: clicked = TrackHighlightButton(); break;
    case kActiveRadio: case kActiveBevelRadio: clicked = TrackRadioButton(); break;
    case kActiveRadioPicture: clicked = TrackRadioPicture(); break;
    case kActiveCheckBox: case kActiveBevelCheck: clicked = TrackCheckBox(); break;
    default: return;
  }
  if (clicked) ClickAction(kEventClicked);
}

VFormObject_Control* VFormObject_Control::NextRadioInGroup(bool backwards) const {
  std::vector<VFormObject_Control*> group;
  for (VFormObject* o : GetContext()->CurrentObjects()) {
    auto* partner = dynamic_cast<VFormObject_Control*>(o);
    if (partner && (partner == this || (IsRadioPartner(*partner) && !partner->GetRecord()->IsHidden())))
      group.push_back(partner);
  }
  const size_t n = group.size();
  size_t at = 0;
  while (at < n && group[at] != this) ++at;
  if (n < 2 || at == n) return nullptr;
  return group[backwards ? (at + n - 1) % n : (at + 1) % n];
}

void VFormObject_Control::HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) {
  const RuntimeObjectRecord& r = *GetRecord();
  if (IsPictureObject()) {
    if (!IsFocusObject() && CanTakeFocus(kFocusByClick)) GetContext()->SetFocusObject(this, kFocusByClick);
    ClickPictureObject(clickCount, v, h);
    return;
  }
  if (IsBooleanField()) {
    // In a list's rows the click sets the row's state; the object, drawn in every row, takes no focus.
    if (!InListRows() && !IsFocusObject() && CanTakeFocus(kFocusByClick))
      GetContext()->SetFocusObject(this, kFocusByClick);
    TrackBooleanField(clickCount, v, h);
    return;
  }
  if (!ClickTakesFocus(v, h)) {
    const bool sideways = HasHorizontalTextBar() && HorizontalTextBarRect().Contains(v, h);
    TrackTextScrollBar(sideways, sideways ? h : v);
    return;
  }
  if (HasEntryArea()) {
    // An area closed to entry (SetEnterable, a record held elsewhere) takes no focus and so no typing.
    if (!IsFocusObject() && !CanTakeFocus(kFocusByClick)) return;
    if (!IsFocusObject()) GetContext()->SetFocusObject(this, kFocusByClick);
    if (fEditor && IsFocusObject() && !(clickCount == 1 && DragSelectedText(v, h))) PlaceCaret(clickCount, v, h);
    return;
  }
  if (r.type != kRecordActive || IsDisabled()) return;
  const int16_t event = clickCount > 1 ? kEventDoubleClicked : kEventClicked;
  if (IsPressableKind(r.kind)) {
    if (clickCount > 1 && r.kind != kActiveButton && r.kind != kActiveDefaultButton) {
      PostFormEvent(event, 0);
      return;
    }
    Press();
    return;
  }
  if (r.kind == kActiveDisplay) ClickAction(event);
}

// The press goes to the editor's text as its own click would, and its release at once: the form's
// input comes through a process's event queue, so the button's state cannot be followed here. The
// editor is not clickable itself, so the form's view keeps the keys.
// A press inside the selection carries the selected text away once the mouse moves.
bool VFormObject_Control::DragSelectedText(int16_t v, int16_t h) {
  VFormWindow* window = GetContext()->FindWindow();
  if (!window || fEditor->GetOption(kTextEditPassword)) return false;
  int32_t first = 0, last = 0;
  fEditor->GetSelection(&first, &last);
  if (first >= last) return false;
  const int32_t at = fEditor->CharFromPoint(h - fEditor->GetX(), v - fEditor->GetY());
  if (at < first || at >= last) return false;
  VText text;
  fEditor->GetText(text, first, last - 1);  // the last character's offset
  std::u16string selected;
  for (int32_t n = 1; n <= text.GetLength(); ++n) selected.push_back(text.GetUniChar(n));
  const VClic press(h, v, VSystem::GetTicks(), false, false, false, false, false, 1, 0);
  return StartTextDrag(*window->GetView(), *this, press, selected);
}

void VFormObject_Control::PlaceCaret(int32_t clickCount, int16_t v, int16_t h) {
  NativeTextEdit* edit = fEditor->GetNativeEdit();
  const int32_t x = h - fEditor->GetX(), y = v - fEditor->GetY();
  edit->HandleMouse(clickCount > 1 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, x, y, false, false);
  edit->HandleMouse(WM_LBUTTONUP, x, y, false, false);
  if (fFilter.HasTemplate()) {
    // The caret goes to an input position, with the character there selected as after typing.
    int32_t start = 0, end = 0;
    fEditor->GetSelection(&start, &end);
    fCaret = FilterClickInTextEdit(start, int32_t(fEntered.size()), &fFilter);
    fEditor->SetSelection(fCaret, fCaret + 1);
  }
  fEditor->Invalidate(kRedrawLater);
}

bool VFormObject_Control::HandleKey(uint8_t character, int16_t keyType, uint16_t modifiers) {
  const RuntimeObjectRecord& r = *GetRecord();
  if (IsBooleanField()) {
    if (character != kKeySpace) return false;
    TrackBooleanField(1, 0, -1);
    return true;
  }
  if (!HasEntryArea()) {
    // A picture takes no typing: Backspace and Delete clear it.
    if (IsPictureObject() && (character == kKeyBackspace || character == kKeyDelete)) {
      RunClearCommand();
      return true;
    }
    if (character == kKeySpace && IsPressableKind(r.kind)) {
      Press();
      return true;
    }
    if (IsArrowKey(character) && r.kind == kActiveRadio) {
      // The arrows move to the previous or next radio button of the group and choose it.
      VFormObject_Control* next = NextRadioInGroup(character == kKeyLeft || character == kKeyUp);
      if (!next) return false;
      GetContext()->SetFocusObject(next, kFocusByTab);
      next->DoPress();
      return true;
    }
    if (character == kKeyReturn && (r.kind == kActiveButton || r.kind == kActiveDefaultButton)) {
      Press();
      return true;
    }
    return false;
  }
  // A text made read-only keeps its text: the keys may move the caret in it, never change it.
  const bool changesText = character == kKeyBackspace || character == kKeyDelete || character >= 0x20;
  if ((fNotEnterable || (r.entry && !r.entry->enterable)) && changesText) return true;
  FormEntry* entry = GetContext()->GetEntryContext();
  const uint8_t typed = character;
  if (entry) entry->KeystrokeCell() = character;
  PostFormEvent(kEventBeforeKeystroke, 1);
  if (entry) character = entry->KeystrokeCell();
  if (character == 0) return true;
  if (character == kKeyEnter) {
    fModified = true;
    GetContext()->SetFocusObject(GetContext()->NextEnterableObject(this, false), kFocusByTab);
    return true;
  }
  // A key the method changed keeps no key type of the old one.
  if (keyType == 0 || character != typed) keyType = KeyTypeOf(character);
  // Typing over a selection of the plain text can be undone through the entry, which keeps the
  // text of before; an editor undoes itself, the entry only marking that it can.
  if (entry && !fEditor && !IsNavigationKey(character)) {
    int32_t start = 0, end = 0;
    if (GetEntrySelection(&start, &end) && start != end) entry->SaveUndoText(&fEntered);
  }
  if (!fFilter.IsEmpty()) {
    if (!TypeThroughFilter(character)) return true;
  } else {
    TypeCharacter(character, keyType, modifiers);
  }
  if (entry && fEditor) {
    if (fEditor->GetEditState() & kObjectCanUndo) entry->SaveUndoText(nullptr);
    else entry->TakeUndoText();
  }
  Invalidate();
  if (fEditor && (HasTextScrollBar() || HasHorizontalTextBar())) SyncTextScrollBar();
  PostFormEvent(kEventAfterKeystroke, 1);
  if (!IsNavigationKey(character)) {
    PostFormEvent(kEventAfterEdit, 1);
    fModified = true;
  }
  return true;
}

// The key goes to the editor, or without one edits the plain text.
void VFormObject_Control::TypeCharacter(uint8_t character, int16_t keyType, uint16_t modifiers) {
  if (fEditor) {
    VKeySwitch key(UnicodeOf(character), keyType, modifiers);
    fEditor->HandleKey(key);
    fEntered = EditorText();
  } else {
    const size_t size = fEntered.size();
    size_t start = fPlainStart < 0 ? size : std::min(size_t(fPlainStart), size);
    const size_t end = fPlainEnd < 0 ? size : std::clamp(size_t(fPlainEnd), start, size);
    size_t caret = start;
    if (character == kKeyHome || character == kKeyEnd || character == kKeyLeft || character == kKeyRight) {
      // The caret moves as in an editor: a selection collapses to the side the arrow points to.
      caret = character == kKeyHome ? 0
              : character == kKeyEnd ? size
              : character == kKeyLeft ? (start != end || start == 0 ? start : start - 1)
                                      : (start != end || end == size ? end : end + 1);
    } else if (character == kKeyBackspace || character == kKeyDelete) {
      if (start == end && start > 0) --start;
      fEntered.erase(start, end - start);
      caret = start;
    } else if (character >= kKeySpace && size - (end - start) < LongestEntry()) {
      const std::string typed = ObjectTypedCharacter(GetRecord()->languageId, character);
      if (typed.empty()) return;
      fEntered.replace(start, end - start, typed);
      caret = start + typed.size();
    } else {
      return;
    }
    fPlainStart = fPlainEnd = caret >= fEntered.size() ? -1 : int32_t(caret);
  }
}

bool VFormObject_Control::GetEntrySelection(int32_t* start, int32_t* end) const {
  if (!fEditing) return false;
  if (fEditor) {
    fEditor->GetSelection(start, end);
    return true;
  }
  const int32_t size = int32_t(fEntered.size());
  *start = fPlainStart < 0 ? size : std::min(fPlainStart, size);
  *end = fPlainEnd < 0 ? size : std::clamp(fPlainEnd, *start, size);
  return true;
}

bool VFormObject_Control::SetEntrySelection(int32_t start, int32_t end) {
  if (!fEditing) return false;
  const int32_t size = int32_t(fEntered.size());
  start = std::clamp(start, 0, size);
  end = std::clamp(end, start, size);
  if (fEditor) {
    fEditor->SetSelection(start, end);
    fEditor->Invalidate(kRedrawLater);
  } else {
    fPlainStart = start == size ? -1 : start;
    fPlainEnd = end == size ? -1 : end;
  }
  return true;
}

// A key typed into a filtered area: the filter changes the text and the caret, which the editor
// then shows with the character at the caret selected. False when nothing changed.
bool VFormObject_Control::TypeThroughFilter(uint8_t character) {
  if (!fFilter.HasTemplate()) {
    if (!fFilter.AcceptsCharacter(character)) return false;
    TypeCharacter(character, KeyTypeOf(character), 0);
    return true;
  }
  const std::string before = fEntered;
  const int32_t caret = fCaret;
  fFilter.Key(character, fEntered, fCaret, 1);
  if (fEditor) {
    VText text;
    ObjectTextToString(GetRecord()->languageId, fEntered, text);
    fEditor->SetText(text, kRedrawNone);
    fEditor->SetSelection(fCaret, fCaret + 1);
    fEditor->Invalidate(kRedrawLater);
  }
  return fEntered != before || fCaret != caret;
}

void VFormObject_Control::GainFocus(int16_t how) {
  VFormObject::GainFocus(how);
  if (FormEntry* entry = GetContext()->GetEntryContext()) entry->TakeUndoText();
  if (HasEntryArea()) {
    const RuntimeObjectRecord& r = *GetRecord();
    fFilter = r.type == kRecordField && r.entry ? CompileEntryFilter(r.entryFormat, nullptr) : CompiledFilter();
    fEntered = ValueText();
    fEntered = ShowValueThroughFilter(fEntered, &fFilter, &fCaret);
    fEditing = true;
    fModified = false;
    fPlainStart = fPlainEnd = -1;
    OpenEditor();
    // Entered by the keyboard or by code, the whole text is selected so that typing or a paste
    // replaces it; a click places the caret itself. A template keeps its caret on the first input.
    if (how != kFocusByClick && !fFilter.HasTemplate()) SetEntrySelection(0, int32_t(fEntered.size()));
    if (how != kFocusByClick && r.entry && r.entry->ChoiceList() != kNoEntryList && !fNotEnterable)
      ChooseFromList(r.entry->ChoiceList());
  }
  Invalidate();
}

// The chosen text takes the place of the area's and is validated at once; the area stays modified
// when the entry refused it.
void VFormObject_Control::ChooseFromList(int16_t list) {
  unsigned char chosen[256];
  if (!GetChoiceFromList(list, chosen)) return;
  const std::string text(reinterpret_cast<const char*>(chosen + 1), chosen[0]);
  fEntered = ShowValueThroughFilter(text, &fFilter, &fCaret);
  if (fEditor) {
    VText shown;
    ObjectTextToString(GetRecord()->languageId, fEntered, shown);
    fEditor->SetText(shown, kRedrawNone);
    fEditor->SetSelection(int32_t(fEntered.size()), int32_t(fEntered.size()));
    fEditor->Invalidate(kRedrawLater);
  }
  fModified = true;
  StoreEnteredText();
}

void VFormObject_Control::OpenEditor() {
  VFormWindow* window = GetContext()->FindWindow();
  if (!window || fEditor) return;
  const ObjectRect place = EntryArea();
  const VRect area(place.left + kEntryInset, place.top + 1, place.right - place.left - 2 * kEntryInset,
                   place.bottom - place.top - 2);
  const bool scrolled = HasTextScrollBar() || HasHorizontalTextBar();
  const ObjectRect inside = TextInside();
  const VRect textArea(inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top);
  auto* editor = new VFrameTextEdit(window->GetView(), scrolled ? kScrolledTextEditor : kOneLineEditor, scrolled ? &textArea : &area, nullptr);
  editor->SetClickable(false);
  if (!editor->GetNativeEdit()->HasHost()) {
    // Without the text services the typed characters go to the plain string.
    delete editor;
    return;
  }
  SetTextEditor(editor);
  fEditorWindow = window;
  // The text being typed keeps the look it has when drawn unfocused.
  const RuntimeObjectRecord* r = GetRecord();
  ApplyTextStyle(&r->font, &r->style, &r->size);
  if (const int16_t justification = EditorJustification(r->alignment); justification != 0)
    fEditor->SetJustification(justification, false);
  if (IsPasswordEntry()) fEditor->SetOption(kTextEditPassword, 1);
  // Under a horizontal bar the lines run on past the right edge, as they are drawn.
  if (HasHorizontalTextBar()) fEditor->SetOption(kTextEditWordWrap, 0);
  VText text;
  ObjectTextToString(GetRecord()->languageId, fEntered, text);
  fEditor->SetText(text, kRedrawNone);
  // The caret after the text, where the typed characters go on; in a template on its first input.
  if (fFilter.HasTemplate()) fEditor->SetSelection(fCaret, fCaret + 1);
  else fEditor->SetSelection(int32_t(fEntered.size()), int32_t(fEntered.size()));
  fEditor->SetActive(true);
  if (scrolled) {
    // The editor opens on the lines and the sideways offset that were shown, its caret at the end
    // is scrolled to later.
    fEditor->ScrollLines(-fTextFirst, false);
    if (HasHorizontalTextBar()) fEditor->SetHorizontalScroll(fTextLeft);
    SyncTextScrollBar();
  }
  fEditor->Invalidate(kRedrawLater);
}

// The window deletes its frames when it goes: an editor is deleted here only while its window lives.
void VFormObject_Control::CloseEditor() {
  if (!fEditor) return;
  SetTextEditor(nullptr);
  fEditorWindow = nullptr;
}

void VFormObject_Control::HiddenChanged(bool hidden) {
  if (fEditor) fEditor->SetVisible(!hidden);
}

void VFormObject_Control::SetAlignment(int16_t code) {
  GetRecord()->alignment = code;
  MarkForRedraw();
}

void VFormObject_Control::SetEntryFilter(const std::string& text) {
  RuntimeObjectRecord& r = *GetRecord();
  if (!r.entry) r.entry = EntryControls{};
  r.entryFormat = text.substr(0, kLongestEntryFilter);
}

void VFormObject_Control::SetChoiceList(int16_t list) {
  RuntimeObjectRecord& r = *GetRecord();
  if (!r.entry) r.entry = EntryControls{};
  r.entry->choiceList = list;
  r.entry->choiceListInUse = list != kNoEntryList;
}

void VFormObject_Control::SetTextEditor(VFrameTextEdit* editor) {
  if (fEditor == editor) return;
  if (fEditor && GetContext()->FindWindow() == fEditorWindow) {
    fEditor->Invalidate(kRedrawLater);
    delete fEditor;
  }
  fEditor = editor;
}

void VFormObject_Control::ApplyTextStyle(const int16_t* font, const uint8_t*, const int16_t* size) {
  if (!fEditor) return;
  if (font && *font > 0) fEditor->SetFontNumber(*font, 0);
  if (size) fEditor->SetFontSize(EditorPixelSize(*size > 0 ? *size : kDefaultFontSize, nullptr), 0);
  fEditor->Invalidate(kRedrawLater);
}

void VFormObject_Control::SetFont(int16_t font) {
  VFormObject::SetFont(font);
  ApplyTextStyle(&font, nullptr, nullptr);
}

void VFormObject_Control::SetFontSize(int16_t size) {
  VFormObject::SetFontSize(size);
  ApplyTextStyle(nullptr, nullptr, &size);
}

void VFormObject_Control::SetFontStyle(uint8_t style) {
  VFormObject::SetFontStyle(style);
  ApplyTextStyle(nullptr, &style, nullptr);
}

bool VFormObject_Control::RefreshValue(bool force) {
  if (!HasValueChanged(true) && !force) return false;
  if (!fEditing) {
    Invalidate();
    return true;
  }
  TakeEditorText();
  // What is being typed stays until it is stored; a value that shows as the text already entered
  // keeps the selection.
  int32_t caret = fCaret;
  if (fModified || ShowValueThroughFilter(ValueText(), &fFilter, &caret) == fEntered) Invalidate();
  else LoadValue(false);
  return true;
}

std::string VFormObject_Control::EditorText() const {
  // The editor's characters go back through the set the field's text is read in.
  VText text;
  fEditor->GetText(text, 0, -1);
  return ObjectTextFromString(GetRecord()->languageId, text, LongestEntry());
}

bool VFormObject_Control::StoreText(const std::string& text) {
  // Dates and times are read from the text shown, every other type from the input positions.
  const uint8_t type = FieldTypeOf();
  std::string entered = text;
  if (type != kFieldDate && type != kFieldTime) {
    UnfilterText(text, &entered, &fFilter);
    entered = entered.substr(0, LongestEntry());
  }
  LangValue value;
  // A variable holding a number takes the number the text reads as: a text would replace it, and a
  // dialog reading its number back would find none.
  if (const uint8_t held = GetRecord()->type == kRecordField ? kLangUndefined : GetValueType();
      held == kLangReal || held == kLangLong || held == kLangInteger) {
    unsigned char typed[256];
    ToPString(entered, typed);
    value.tag = kLangReal;
    double read = 0;  // the packed value's real is misaligned
    TextToReal(typed, &read, false);
    value.real = read;
    return SetValue(value);
  }
  if (entered.size() <= kLongestShortText) {
    value.tag = kLangShortString;
    ToPString(entered, value.string);
    return SetValue(value);
  }
  // A longer text goes in a handle of its own, which the field or variable copies.
  return SetTextValue(entered);
}

void VFormObject_Control::SetEditedText(const std::string& text) {
  fEntered = text;
  if (fEditor) {
    VText edited;
    ObjectTextToString(GetRecord()->languageId, fEntered, edited);
    fEditor->SetText(edited, kRedrawNone);
    fEditor->SetSelection(0, int32_t(fEntered.size()));
    fEditor->Invalidate(kRedrawLater);
  }
  Invalidate();
}

// The editor may have been changed without a key of ours (text or a file dropped on it): what it shows
// is what was entered.
void VFormObject_Control::TakeEditorText() {
  if (!fEditor) return;
  std::string shown = EditorText();
  if (shown == fEntered) return;
  fEntered = std::move(shown);
  fModified = true;
}

bool VFormObject_Control::StoreEnteredText() {
  TakeEditorText();
  if (!fModified) return true;
  // A refused value stays typed and modified: the area keeps the focus.
  if (!StoreText(fEntered)) return false;
  fModified = false;
  PostFormEvent(kEventDataChange, 0);
  return true;
}

// A field left with a typed value: its entry runs the field's relation; a refused value keeps the
// area in entry, showing what it holds now (a wildcard put back, for one).
bool VFormObject_Control::AcceptRelatedValue() {
  FormEntry* entry = GetRecord()->type == kRecordField ? GetContext()->GetEntryContext() : nullptr;
  if (!entry || entry->AcceptLeftFieldValue(*GetRecord())) {
    LoadValue(false);
    return true;
  }
  LoadValue(false);
  fModified = true;
  return false;
}

// An area whose entry settings ask for spelling is checked, in the spelling dialog, before what was
// typed is stored (alpha and text fields, and variables holding a text).
void VFormObject_Control::SpellCheckOnLeave() {
  const RuntimeObjectRecord& r = *GetRecord();
  if (!fModified || !r.entry || !r.entry->spellCheck || !CurrentLanguageTask()) return;
  if (r.type == kRecordField) {
    const uint8_t type = FieldTypeOf();
    if (type != kFieldAlpha && type != kFieldText) return;
  } else if (std::string text; !GetValueString(&text)) {
    return;
  }
  CheckSpelling();
}

void VFormObject_Control::CheckSpelling() {
  if (!IsSpellingAvailable()) return;
  // An area being typed in is checked in its own editor, which keeps the selection and the undo.
  if (fEditor) {
    fEditor->SpellCheck();
    fEntered = EditorText().substr(0, LongestEntry());
    return;
  }
  auto* client = new VStringSpellClient(fEntered);
  RunSpellingDialog(client);
  fEntered = client->Text().substr(0, LongestEntry());
  client->ReleaseRef();
  if (fEditor) {
    VText text;
    ObjectTextToString(GetRecord()->languageId, fEntered, text);
    fEditor->SetText(text, kRedrawNone);
  }
}

bool VFormObject_Control::CheckSpellingNow() {
  if (!fEditing || !HasEntryArea() || !IsSpellingAvailable()) return false;
  if (fEditor) fEntered = EditorText();
  const std::string before = fEntered;
  CheckSpelling();
  if (fEntered != before) fModified = true;
  return true;
}

bool VFormObject_Control::LoseFocus(bool validate) {
  TakeEditorText();
  if (HasEntryArea() && validate) SpellCheckOnLeave();
  const bool typed = fModified;
  if (HasEntryArea() && validate && !StoreEnteredText()) return false;
  if (HasEntryArea() && validate && typed && !AcceptRelatedValue()) return false;
  CloseEditor();
  if (HasEntryArea() && !validate) StoreEnteredText();
  const bool accepted = VFormObject::LoseFocus(validate);
  if (FormEntry* entry = GetContext()->GetEntryContext()) entry->TakeUndoText();
  fEditing = false;
  fFilter = CompiledFilter();
  Invalidate();
  return accepted;
}

// The editor's whole text is replaced (mode 0; 1 would replace only its selection) and the caret goes
// after it; what was typed before is the variable's again.
void VFormObject_Control::LoadValue(bool applyDefaults) {
  if (applyDefaults) ApplyDefaultValue();
  if (fEditing) {
    fEntered = ValueText();
    fEntered = ShowValueThroughFilter(fEntered, &fFilter, &fCaret);
    fModified = false;
  }
  if (fEditor && fEditing) {
    VText text;
    ObjectTextToString(GetRecord()->languageId, fEntered, text);
    fEditor->SetText(text, kRedrawNone);
    if (fFilter.HasTemplate()) fEditor->SetSelection(fCaret, fCaret + 1);
    else fEditor->SetSelection(int32_t(fEntered.size()), int32_t(fEntered.size()));
    fEditor->Invalidate(kRedrawLater);
  }
  Invalidate();
}

// A text of digits, separators and spaces reads as a number.
static bool IsNumberLikeText(const std::string& text) {
  if (text.find_first_of("0123456789") == std::string::npos) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == ',' || c == ' '; });
}

// A variable's default value when the form opens: its "#" code expanded; a variable without a value
// takes the type the code produced (a text of digits reads as a number), a typed one the text
// converted to its type. Fields keep theirs: which of a new record's fields are still unset is the
// entry context's to say.
void VFormObject_Control::ApplyDefaultValue() {
  const RuntimeObjectRecord& r = *GetRecord();
  if (r.type != kRecordActive || r.variable.empty() || !r.entry || r.entry->defaultValue.empty()) return;
  std::string text = r.entry->defaultValue;
  const int16_t produced = DefaultCodeText(text, GetContext()->GetTable());
  unsigned char p[256];
  p[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(p + 1, text.data(), p[0]);
  LangValue current;
  const bool known = GetValue(current) && current.tag != kLangUndefined;
  // The type to read the text as: the variable's own, else the one the code produced.
  int16_t type = known ? current.tag : produced == kLangText && IsNumberLikeText(text) ? kLangReal : produced;
  if (type == kLangFixedString) type = kLangText;
  LangValue value;
  double number = 0;
  switch (type) {
    case kLangReal: case kLangLong: case kLangLong8: case kLangBoolean:
      TextToReal(p, &number, false);
      value.tag = uint8_t(type);
      if (type == kLangReal) value.real = number;
      else if (type == kLangLong) value.longValue = int32_t(std::clamp(std::round(number), -2147483648.0, 2147483647.0));
      else if (type == kLangLong8) value.long8 = int64_t(std::clamp(std::round(number), -9.2e18, 9.2e18));
      else value.boolean = number != 0 ? 1 : 0;
      break;
    case kLangDate: {
      DateRec date{};
      PStringToDate(p, &date);
      value.tag = kLangDate;
      value.date = {date.day, date.month, date.year};
      break;
    }
    case kLangTime: {
      int32_t seconds = 0;
      PStringToTime(p, &seconds);
      value.tag = kLangTime;
      value.longValue = seconds;
      break;
    }
    case kLangText: case kLangShortString:
      value.tag = kLangShortString;
      std::memcpy(value.string, p, size_t(p[0]) + 1);
      break;
    default: return;
  }
  SetValue(value);
}

bool PressButtonWithAction(VFormContext& context, uint8_t action) {
  for (VFormObject* o : context.CurrentObjects()) {
    auto* control = dynamic_cast<VFormObject_Control*>(o);
    const RuntimeObjectRecord& r = *o->GetRecord();
    if (!control || r.type != kRecordActive || r.IsHidden() || control->IsDisabled() || r.action != action) continue;
    control->DoPress();
    return true;
  }
  return false;
}

bool PressDefaultButtonFromEntry(VFormContext& context) {
  auto* focus = dynamic_cast<VFormObject_Control*>(context.GetFocusObject());
  if (!focus || !focus->HasEntryArea() || !focus->IsFormKey(kFormKeyReturn)) return false;
  return PressDefaultButton(context);
}

bool PressDefaultButton(VFormContext& context) {
  for (VFormObject* o : context.CurrentObjects()) {
    auto* control = dynamic_cast<VFormObject_Control*>(o);
    const RuntimeObjectRecord& r = *o->GetRecord();
    if (!control || r.type != kRecordActive || r.kind != kActiveDefaultButton || r.IsHidden() || control->IsDisabled())
      continue;
    control->DoPress();
    return true;
  }
  return false;
}

// Only a picture on the background (format 3) moves and changes its mode; any other is redrawn. A
// double click (the window counts clicks by the double-click interval) opens the mode chooser;
// a press starts a drag once the mouse has moved far enough.
void VFormObject_Control::ClickPictureObject(int32_t clickCount, int16_t v, int16_t h) {
  const uint32_t lastClick = fPicture.lastClickTick;
  const bool clickedBefore = fPicture.clickedBefore;
  fPicture = PictureTracking{};
  LangValue value;
  const bool picture = GetValue(value) && value.tag == kLangPicture;
  PictureTrailer trailer;
  const bool trailed = picture && ReadPictureTrailer(value.sized.handle, &trailer);
  if (!trailed || PictureDisplayFormat(GetRecord()->format) != kPictureOnBackground) {
    Invalidate();
    return;
  }
  // The object keeps the tick of its last click: presses that reach it as two single clicks in
  // time are a double click too.
  const uint32_t now = TbTickCount();
  if (clickCount > 1 || (clickedBefore && now - lastClick < TbGetDoubleClickTime())) {
    int16_t mode = trailer.mode;
    if (ChoosePictureTransferMode(&mode)) {
      trailer.mode = mode;
      StorePictureTrailer(trailer);
    }
    Invalidate();
    return;
  }
  fPicture.clickedBefore = true;
  fPicture.lastClickTick = now;
  fPicture.pressed = true;
  fPicture.startV = fPicture.lastV = v;
  fPicture.startH = fPicture.lastH = h;
  fPicture.trailer = trailer;
}

void VFormObject_Control::FollowPicture(int16_t v, int16_t h) {
  if (!fPicture.pressed) return;
  if (!fPicture.dragging) {
    if (std::abs(v - fPicture.startV) < kPictureDragThreshold && std::abs(h - fPicture.startH) < kPictureDragThreshold)
      return;
    fPicture.dragging = true;
    TbSetCursor(TbGetCursor(kTbDragCursor));
  }
  if (v == fPicture.lastV && h == fPicture.lastH) return;
  fPicture.trailer.vertical = int16_t(fPicture.trailer.vertical + (v - fPicture.lastV));
  fPicture.trailer.horizontal = int16_t(fPicture.trailer.horizontal + (h - fPicture.lastH));
  fPicture.lastV = v;
  fPicture.lastH = h;
  Invalidate();
}

void VFormObject_Control::MouseStillDown(int16_t v, int16_t h) {
  FollowThumb(v, h);
  FollowPicture(v, h);
}

void VFormObject_Control::MouseUp(int16_t v, int16_t h) {
  if (fThumbPressed) {
    FollowThumb(v, h);
    ReleaseThumb();
  }
  FollowPicture(v, h);
  EndPictureDrag();
}

// A release the form did not see (outside its window) still ends the drag; the idle pass of a null
// event says nothing of the button, so its state is asked.
void VFormObject_Control::Idle(bool mouseDown) {
  if (!mouseDown && fPicture.pressed && !TbButton()) EndPictureDrag();
  if (!mouseDown && fThumbPressed && !TbButton()) ReleaseThumb();
}

void VFormObject_Control::EndPictureDrag() {
  const bool moved = fPicture.dragging;
  const PictureTrailer trailer = fPicture.trailer;
  fPicture.pressed = fPicture.dragging = false;
  // A drag is no first click of a double click.
  if (moved) fPicture.clickedBefore = false;
  if (moved) TbInitCursor();
  if (moved) StorePictureTrailer(trailer);
}

// The value is written through a copy: what GetValue answers is the variable's own handle.
bool VFormObject_Control::StorePictureTrailer(const PictureTrailer& trailer) {
  LangValue value;
  if (!GetValue(value) || value.tag != kLangPicture || !value.sized.handle) return false;
  LangValue changed = value;
  TbHandle copy = value.sized.handle;
  if (TbHandToHand(&copy) != 0) return false;
  changed.sized.handle = copy;
  bool stored = WritePictureTrailer(changed.sized.handle, trailer) && SetValue(changed);
  TbDisposeHandle(changed.sized.handle);
  Invalidate();
  return stored;
}

namespace {

struct LabelWidth {
  VIObj* object;
  const unsigned char* label;
  int16_t width;
};

void MeasureLabel(void* data) {
  auto* w = static_cast<LabelWidth*>(data);
  w->object->ApplyFont();
  w->width = TbStringWidth(w->label);
}

}  // namespace

// The second label's place is where the look draws it: after the first label and the room of its
// button.
bool VFormObject_Control::BooleanChoiceAt(int16_t, int16_t h) const {
  const bool now = BooleanFieldValue();
  if (h < 0) return !now;
  VIObj object(const_cast<VFormObject_Control*>(this));
  unsigned char first[256] = {0}, second[256] = {0};
  if (!object.SplitTitle(second, first)) return !now;
  LabelWidth measure{&object, first, 0};
  WithFormPort(*GetContext(), MeasureLabel, &measure);
  return h < GetWindowRect().left + measure.width + kBooleanLabelRoom;
}

int32_t VFormObject_Control::NextBooleanLineState(int32_t now, int16_t v, int16_t h) const {
  VIObj object(const_cast<VFormObject_Control*>(this));
  unsigned char first[256] = {0}, second[256] = {0};
  if (h < 0 || !object.SplitTitle(second, first))
    return now == kBooleanFalse ? kBooleanTrue : now == kBooleanTrue ? kBooleanUndetermined : kBooleanFalse;
  LabelWidth measure{&object, first, 0};
  WithFormPort(*GetContext(), MeasureLabel, &measure);
  (void)v;
  const int32_t chosen = h < GetWindowRect().left + measure.width + kBooleanLabelRoom ? kBooleanTrue : kBooleanFalse;
  return chosen == now ? kBooleanUndetermined : chosen;
}

void VFormObject_Control::TrackBooleanField(int32_t clickCount, int16_t v, int16_t h) {
  if (!IsFieldEnterableNow()) return;
  if (auto* rows = dynamic_cast<VFormListContext*>(GetContext())) {
    // The row keeps the state; its record is left as it is.
    const int32_t row = rows->ObjectRow();
    rows->SetBooleanLineState(this, row, NextBooleanLineState(BooleanFieldState(), v, h));
    Invalidate();
    return;
  }
  const bool before = BooleanFieldValue();
  const bool chosen = BooleanChoiceAt(v, h);
  LangValue value;
  value.tag = kLangBoolean;
  value.boolean = chosen ? 1 : 0;
  if (!SetValue(value)) return;
  Invalidate();
  if (chosen != before) PostFormEvent(clickCount > 1 ? kEventDoubleClicked : kEventClicked, 0);
}

void VFormObject_Control::GetFormKeys(FormKeySet* keys) const {
  VFormObject::GetFormKeys(keys);
  if (HasEntryArea() && IsTextArea()) {
    keys->reset(kFormKeyReturn);
    keys->reset(kFormKeyEnter);
  }
}

void VFormObject_Control::HandleWheel(int32_t lines, int16_t, int16_t) { ScrollTextByWheel(lines); }

bool VFormObject_Control::IsTextArea() const {
  const RuntimeObjectRecord& r = *GetRecord();
  if (!HasEntryArea() || !r.entry) return false;
  if (r.type == kRecordField) return FieldTypeOf() == kFieldText;
  return GetValueType() == kLangText;
}

bool VFormObject_Control::HasTextScrollBar() const { return GetRecord()->entry && GetRecord()->entry->verticalScrollBar && IsTextArea(); }

bool VFormObject_Control::HasHorizontalTextBar() const {
  return GetRecord()->entry && GetRecord()->entry->horizontalScrollBar && IsTextArea();
}

ObjectRect VFormObject_Control::TextBarRect() const {
  ObjectRect area = EntryArea();
  if (!HasTextScrollBar()) return ObjectRect{area.top, area.right, area.top, area.right};
  // Above the horizontal bar's row when there is one.
  if (HasHorizontalTextBar()) area.bottom = int16_t(std::max<int32_t>(area.bottom - kFormBarWidth, area.top));
  return VerticalBarRect(area);
}

ObjectRect VFormObject_Control::HorizontalTextBarRect() const {
  const ObjectRect area = EntryArea();
  if (!HasHorizontalTextBar()) return ObjectRect{area.bottom, area.left, area.bottom, area.left};
  return HorizontalBarRect(area, HasTextScrollBar());
}

bool VFormObject_Control::ClickTakesFocus(int16_t v, int16_t h) const {
  if (HasTextScrollBar() && TextBarRect().Contains(v, h)) return false;
  return !(HasHorizontalTextBar() && HorizontalTextBarRect().Contains(v, h));
}

BarPosition VFormObject_Control::HorizontalTextPosition() const {
  const ObjectRect inside = TextInside();
  BarPosition position;
  position.page = std::max(inside.right - inside.left, 1);
  position.most = std::max(fTextWidest - position.page, 0);
  position.first = std::clamp(fTextLeft, 0, position.most);
  return position;
}

void VFormObject_Control::ScrollTextLeftTo(int32_t left) {
  left = std::clamp(left, 0, HorizontalTextPosition().most);
  if (left == fTextLeft) return;
  if (fEditor) {
    fEditor->SetHorizontalScroll(left);
    SyncTextScrollBar();
  } else {
    fTextLeft = left;
  }
  Invalidate();
}

void VFormObject_Control::ComputeTextScrollRange(int32_t* maximum, ObjectRect* textRect, int16_t* lineHeight,
                                                 bool* live) const {
  *textRect = TextInside();
  *lineHeight = int16_t(std::max<int32_t>(fTextLineHeight, 1));
  *live = fEditor != nullptr;
  // The editor counts its own lines; a drawn text is counted afresh, as a method may have changed it
  // since it was last drawn.
  const RuntimeObjectRecord& r = *GetRecord();
  const int32_t lines = *live ? fTextLines
                        : HasHorizontalTextBar() ? int32_t(SplitTextLines(ShownText()).size())
                                                 : CountTextLines(ShownText(), *textRect, r.font, r.size, r.style);
  *maximum = std::max(lines - TextPage(*textRect, *lineHeight), 0);
}

int32_t VFormObject_Control::TextPage(const ObjectRect& textRect, int16_t lineHeight) {
  return std::max((textRect.bottom - textRect.top) / std::max<int32_t>(lineHeight, 1), 1);
}

BarPosition VFormObject_Control::TextScrollPosition() const {
  ObjectRect inside{};
  int16_t lineHeight = 0;
  bool live = false;
  BarPosition position;
  ComputeTextScrollRange(&position.most, &inside, &lineHeight, &live);
  position.page = TextPage(inside, lineHeight);
  position.first = std::clamp(fTextFirst, 0, position.most);
  return position;
}

// A press on a bar: the thumb follows the mouse from where it was grabbed, the other parts step.
void VFormObject_Control::TrackTextScrollBar(bool sideways, int16_t at) {
  const ObjectRect bar = sideways ? HorizontalTextBarRect() : TextBarRect();
  const BarPosition position = sideways ? HorizontalTextPosition() : TextScrollPosition();
  const int16_t part = sideways ? HorizontalBarPartAt(bar, position, at) : VerticalBarPartAt(bar, position, at);
  if (part == kBarPartThumb) {
    int16_t start = 0, end = 0;
    if (sideways) HorizontalBarThumb(bar, position, &start, &end);
    else VerticalBarThumb(bar, position, &start, &end);
    fThumbPressed = true;
    fThumbHorizontal = sideways;
    fThumbGrab = int16_t(at - start);
    return;
  }
  TextScrollAction(sideways, part);
}

void VFormObject_Control::TextScrollAction(bool sideways, int16_t part) {
  if (part == kBarPartNone || part == kBarPartThumb) return;
  if (sideways) ScrollTextLeftTo(StepHorizontalBar(HorizontalTextPosition(), part));
  else ApplyTextScroll(StepVerticalBar(TextScrollPosition(), part));
}

void VFormObject_Control::AfterTextEditCommand() {
  fModified = true;
  Invalidate();
  if (HasTextScrollBar() || HasHorizontalTextBar()) SyncTextScrollBar();
}

void VFormObject_Control::ReleaseThumb() { fThumbPressed = fThumbHorizontal = false; }

void VFormObject_Control::FollowThumb(int16_t v, int16_t h) {
  if (!fThumbPressed) return;
  if (fThumbHorizontal) ScrollTextLeftTo(HorizontalBarValueAt(HorizontalTextBarRect(), HorizontalTextPosition(), h, fThumbGrab));
  else ApplyTextScroll(VerticalBarValueAt(TextBarRect(), TextScrollPosition(), v, fThumbGrab));
}

void VFormObject_Control::ApplyTextScroll(int32_t first) {
  first = std::clamp(first, 0, TextScrollPosition().most);
  if (first == fTextFirst) return;
  if (fEditor) {
    fEditor->ScrollLines(fTextFirst - first, false);
    SyncTextScrollBar();
    Invalidate();
  } else {
    ScrollTextBy(fTextFirst - first);
  }
}

// The drawn lines come down (positive) or go up by that many: the text is drawn again from its new
// first line, within its rectangle.
void VFormObject_Control::ScrollTextBy(int32_t lines) {
  if (lines == 0) return;
  fTextFirst = std::max(fTextFirst - lines, 0);
  GetContext()->InvalidateFormRect(GetRecord()->rect);
}

void VFormObject_Control::ScrollTextByWheel(int32_t lines) {
  if (lines != 0 && HasTextScrollBar()) ApplyTextScroll(fTextFirst - lines);
}

void VFormObject_Control::SyncTextScrollBar() {
  if (!fEditor) return;
  const int32_t lines = fEditor->GetLineCount();
  int32_t width = 0, height = 0;
  fEditor->GetTextExtent(&width, &height);
  // An empty text still has the line the caret stands on.
  fTextLines = fEntered.empty() ? 0 : std::max(lines, 0);
  if (lines > 0 && height > 0) fTextLineHeight = int16_t(std::max(height / lines, 1));
  fTextFirst = std::max(fEditor->FirstVisibleLine(), 0);
  if (HasHorizontalTextBar()) {
    // The editor keeps the caret in view sideways as it is typed; the bar shows where it went. The
    // caret after the widest line takes a pixel more.
    fTextWidest = fEntered.empty() ? 0 : std::max(width + 1, 0);
    fTextLeft = std::max(fEditor->GetHorizontalScroll(), 0);
  }
  Invalidate();
}
