/*
 * Reads and writes a form object's properties by number, so that a property list can work with
 * objects of different kinds through one value type. GetPropertyState calls GetProperty to learn
 * whether the object can supply the property, then decides from kind, data type and flags whether
 * it applies. GetProperty and SetProperty mirror each other: the conversions for colours,
 * justification, patterns and format parts must stay inverse, or a value read and written back
 * would change the object. SetProperty checks before it writes, so a false answer leaves the
 * object as it was. Changes of position and size go on to the object's group.
 */
#include "design/formobjects/ObjectProperties.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "design/formobjects/LayoutObjects.h"
#include "design/formobjects/PluginAreaServices.h"
#include "design/formobjects/PropertyNumbers.h"
#include "design/formobjects/PropertyTables.h"
#include "design/formobjects/StyleSheetServices.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/views/PatternList.h"

namespace {

constexpr uint32_t kColorBits = 0x00FFFFFF;
// A format stored whole is cut to this length, while a change to one part that would exceed it is
// refused.
constexpr size_t kLongestFormat = 255;

// The objects keep colours as 0xRRGGBB; the list shows them in the painter's form, 0xBBGGRR.
int32_t Swapped(int32_t color) {
  // Exchanging the outer bytes is its own inverse, so reading and writing share this function:
  // 0x112233 becomes 0x332211, and back. The mask drops the top byte first, so nothing from it
  // reaches the result.
  const uint32_t c = uint32_t(color) & kColorBits;
  return int32_t((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16));
}

// The automatic colour passes as a code of its own instead of being swapped, and SetProperty turns
// that code back. The caller gives the automatic value because background and foreground each have
// their own.
int32_t ColorValue(int32_t color, int32_t automatic) {
  return color == automatic ? int32_t(kAutomaticColorValue) : Swapped(color);
}

// Null means the object has no font attributes, and the font cases of GetProperty and SetProperty
// answer false on it. The pointer leads into the object, so writing through it changes the object
// directly.
FontAttributes* FontOf(LayoutObject& object) {
  if (object.IsText()) return &static_cast<TextObject&>(object).font;
  if (object.IsEditable()) return &static_cast<EditableObject&>(object).font;
  return nullptr;
}

// The cast only lets both overloads share one lookup; the result is const again, so callers cannot
// write through it.
const FontAttributes* FontOf(const LayoutObject& object) { return FontOf(const_cast<LayoutObject&>(object)); }

// Justification codes as the choice positions: default, left, centre, right.
int32_t JustificationChoice(int16_t code) {
  switch (code) {
    case 8: return 2;
    case 11: return 3;
    case 9: return 4;
    // A code outside the table reads as the default choice, so the list has a position to show for
    // it.
    default: return 1;
  }
}

int16_t JustificationCode(int32_t choice) {
  // Must stay the inverse of JustificationChoice: choice 3 gives kCodes[2], which is 11, and 11
  // reads back as 3. A choice outside 1 to 4 gives code 0, the default.
  static constexpr int16_t kCodes[] = {0, 8, 11, 9};
  return choice >= 1 && choice <= 4 ? kCodes[choice - 1] : 0;
}

// Indexed by the property's distance from kPropBold, so the order here must match the numbering of
// the bold, italic and underline properties.
constexpr int16_t kStyleBits[] = {1, 2, 4};  // bold, italic, underline
constexpr int16_t kBorderStyles = 6;         // none and the five styles
constexpr int32_t kWidestLine = 255;

// Where a property's text lies in the format: the whole format, or part n of m (from 1).
struct FormatSlot {
  // Part 0 stands for the whole format. The second number is the least count of parts the format
  // is padded to when the part is written.
  size_t part = 0, parts = 0;
};

FormatSlot FormatSlotOf(const LayoutObject& object, int32_t property) {
  const int16_t kind = object.GetKind();
  // These kinds use part 1 whichever property is asked for, so alpha and number format reach the
  // same text.
  if (kind == 15 || kind == 21 || kind == 23) return {1, 12};
  if (property == kPropNumberFormat && kind >= 32 && kind <= 34) return {6, 6};
  return {};
}

std::vector<std::string> FormatParts(const std::string& format) {
  // Starting with one part makes the count one more than the number of semicolons: "a;;b" gives
  // "a", "" and "b", and an empty format gives a single empty part.
  std::vector<std::string> parts(1);
  for (char c : format) {
    if (c == ';') parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

std::string FormatPart(const std::string& format, size_t part) {
  const std::vector<std::string> parts = FormatParts(format);
  // A format with too few parts is normal, since short ones are padded only when written; a part
  // beyond the end reads as empty.
  return part >= 1 && part <= parts.size() ? parts[part - 1] : std::string();
}

// The part replaced, the format made at least `count` parts long; the part's own ";" would split it.
std::string WithFormatPart(const std::string& format, size_t part, size_t count, const std::string& text) {
  // For example, part 6 of 6 set to "##0" in the format "Title" gives "Title;;;;;##0". Parts
  // beyond the count are kept. The part must lie between 1 and the count, because the resize is
  // what makes its index valid.
  std::vector<std::string> parts = format.empty() ? std::vector<std::string>(1) : FormatParts(format);
  if (parts.size() < count) parts.resize(count);
  std::string kept = text;
  kept.erase(std::remove(kept.begin(), kept.end(), ';'), kept.end());
  parts[part - 1] = kept;
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? ";" : "") + parts[i];
  return out;
}

// Translates a property number into an index of an editable object's flags. The index is written
// only when the answer is true, so callers must test the result before using it.
bool FlagProperty(int32_t property, int* flag) {
  switch (property) {
    case kPropEnterable: *flag = kObjectFlagEnterable; return true;
    case kPropDraggable: *flag = kObjectFlagDraggable; return true;
    case kPropDroppable: *flag = kObjectFlagDroppable; return true;
    default: return false;
  }
}

// The fill of drawings, texts and group boxes, and the line of drawings: whether it is shown and its
// pattern. Null for an object without it.
struct PatternSlot {
  // Both pointers lead into the object itself and hold only as long as it does. They are set
  // together, so testing this one is enough.
  bool* shown = nullptr;
  uint8_t* pattern = nullptr;
};

// A drawing gives its line for any property other than the fill, so callers pass only the two
// pattern properties.
PatternSlot PatternOf(LayoutObject& object, int32_t property) {
  if (auto* drawing = dynamic_cast<DrawingObject*>(&object)) {
    if (property == kPropFillPattern) return {&drawing->fillShown, drawing->fillPattern};
    return {&drawing->lineShown, drawing->linePattern};
  }
  if (property == kPropFillPattern && object.IsText()) {
    auto& text = static_cast<TextObject&>(object);
    return {&text.fillShown, text.fillPattern};
  }
  return {};
}

// The position (from 1) of the pattern in the pattern list; 0 when it is not there, so that it reads
// as no fill.
int32_t PatternIndex(const uint8_t* pattern) {
  const std::vector<FillPattern> list = ReadPatternList();
  // The first match wins, so a pattern that is in the list twice reads back as its earlier
  // position.
  for (size_t i = 0; i < list.size(); ++i)
    if (std::equal(list[i].begin(), list[i].end(), pattern)) return int32_t(i + 1);
  return 0;
}

std::string FontName(int16_t number) {
  // The name comes as a Pascal string, its length in the first byte. The zeroed buffer makes the
  // result an empty string if nothing is written to it.
  unsigned char name[256] = {};
  TbGetFontName(number, name);
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// Compares without regard to case. The casts to uint8_t are needed because std::tolower is
// undefined for negative values other than EOF, which a plain char above 127 can become.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y)); });
}

// The number of an installed font's name; false for a name no font has (the layer answers 0, which
// is also a font's number, for it).
bool FontNumber(const std::string& name, int16_t* number) {
  // The length has to fit the single length byte of the Pascal string built below.
  if (name.empty() || name.size() > 255) return false;
  unsigned char pascal[256];
  pascal[0] = uint8_t(name.size());
  std::memcpy(pascal + 1, name.data(), name.size());
  TbGetFontNumber(pascal, number);
  // Reading the name back is what tells a real font 0 from the answer for an unknown name. The
  // number has been written by then even when the result is false, so callers use it only on true.
  return SameName(FontName(*number), name);
}

}  // namespace

// The answer is 0 when the object lacks the property or it does not fit the object's data type, -1
// when it is there but has no effect at present, and 1 when it applies. The early GetProperty call
// also carries the casts below: for the format, filter and list properties it succeeds only on
// editable objects.
int16_t GetPropertyState(const LayoutObject& object, int32_t property) {
  if (!KindHasProperty(object.GetKind(), property)) return 0;
  PropertyValue value;
  if (!GetProperty(object, property, &value)) return 0;
  // The many-part kinds show their title whatever the data type; 32 to 34 their number format by a
  // bit of their fifth part.
  if (FormatSlotOf(object, property).part && (property == kPropAlphaFormat || property == kPropNumberFormat)) {
    const int16_t kind = object.GetKind();
    if (kind < 32) return property == kPropAlphaFormat ? 1 : 0;
    const std::string fifth = FormatPart(static_cast<const EditableObject&>(object).format, 5);
    // Bit 2 decides: a fifth part of "3" gives 1 and "1" gives -1. A missing fifth part is read as
    // an empty string, which atoi turns into 0, so it gives -1 too.
    return (std::atoi(fifth.c_str()) & 2) ? 1 : -1;
  }
  // A variable's alpha format applies to a text, its number format to a number.
  if (object.IsVariable() && (property == kPropAlphaFormat || property == kPropNumberFormat)) {
    const uint8_t type = static_cast<const VarObject&>(object).dataType;
    if (property == kPropAlphaFormat) return type == 0 ? 1 : -1;
    return type == 1 || type == 8 || type == 9 ? 1 : 0;
  }
  // The entry controls mean nothing for an object that cannot be entered; a variable of a list's
  // kind takes its choice list whatever its entry.
  if (property == kPropEntryFilter || (property >= kPropChoiceList && property <= kPropExcludedList)) {
    const auto& data = static_cast<const EditableObject&>(object);
    if (object.IsVariable()) {
      const uint8_t type = static_cast<const VarObject&>(object).dataType;
      // Tested before the list kinds, so a variable of one of these types answers 0 even when its
      // kind is in that table.
      if (type == 3 || type == 5 || type == 6) return 0;
      static constexpr int16_t kListKinds[] = {25, 27, 28, 30, 31};
      if (property == kPropChoiceList && std::find(std::begin(kListKinds), std::end(kListKinds), object.GetKind()) !=
                                             std::end(kListKinds))
        return 1;
      return data.GetEntryOption270() ? 1 : -1;
    }
    // Objects other than variables need the enterable flag as well as the entry option; for a
    // variable the option alone decided above.
    return data.flags[kObjectFlagEnterable] && data.GetEntryOption270() ? 1 : -1;
  }
  // A field's drag and drop flags mean nothing while it cannot be entered.
  if ((property == kPropDraggable || property == kPropDroppable) && object.IsField() &&
      !static_cast<const EditableObject&>(object).flags[kObjectFlagEnterable])
    return -1;
  return 1;
}

// Fills the value and answers true, or answers false with the value untouched when the object has
// no such property. Callers therefore need not know the object's class beforehand.
bool GetProperty(const LayoutObject& object, int32_t property, PropertyValue* value) {
  const TbRect& b = object.bounds;
  const FontAttributes* font = FontOf(object);
  int flag = 0;
  if (property >= kFirstThemeSwitch && property <= kLastThemeSwitch) {
    // A kind without the switch answers false here, which a caller can tell from a switch that is
    // merely off and reads as 0.
    if (!KindHasProperty(object.GetKind(), property)) return false;
    *value = PropertyValue::Number(TakesPartInTheme(object, property) ? 1 : 0);
    return true;
  }
  if (property == kPropFillPattern || property == kPropLinePattern) {
    // The const_cast is only for reaching PatternOf; the slot's pointers are read here and not
    // written through.
    const PatternSlot slot = PatternOf(const_cast<LayoutObject&>(object), property);
    // The value is a position after a first entry for "not shown": hidden reads as 1, the list's
    // first pattern as 2. A pattern that is not in the list has index 0 and so reads as 1 as well.
    if (!slot.shown) return false;
    *value = PropertyValue::Number(*slot.shown ? PatternIndex(slot.pattern) + 1 : 1);
    return true;
  }
  switch (property) {
    case kPropLineWidth: {
      const auto* drawing = dynamic_cast<const DrawingObject*>(&object);
      // A hairline reads as width 0, whatever number its line width holds.
      if (!drawing) return false;
      *value = PropertyValue::Number(drawing->hairline ? 0 : drawing->lineWidth);
      return true;
    }
    case kPropShortcut: {
      if (!object.IsVariable()) return false;
      // The modifiers fill the two upper bytes and the key the lower two: modifiers 1 and 2 with
      // key 65 give 0x01020041. The key passes through uint16_t because a negative one would
      // otherwise be sign-extended over the modifiers. SetProperty unpacks the same layout.
      const auto& v = static_cast<const VarObject&>(object);
      *value = PropertyValue::Number(int32_t(uint32_t(v.shortcutModifiers[0]) << 24 |
                                             uint32_t(v.shortcutModifiers[1]) << 16 | uint16_t(v.shortcutKey)));
      return true;
    }
    // A field's table and field by their numbers; the editor, which knows the structure, names them
    // and changes them.
    case kPropFieldTable:
      if (!object.IsField()) return false;
      *value = PropertyValue::Number(static_cast<const FieldObject&>(object).tableNumber);
      return true;
    case kPropFieldName:
      if (!object.IsField()) return false;
      *value = PropertyValue::Number(static_cast<const FieldObject&>(object).fieldNumber);
      return true;
    case kPropAlphaFormat:
    case kPropNumberFormat: {
      if (!object.IsEditable()) return false;
      const std::string& format = static_cast<const EditableObject&>(object).format;
      // Buttons of many parts keep their title in one part of the format.
      const FormatSlot slot = FormatSlotOf(object, property);
      *value = PropertyValue::Text(slot.part ? FormatPart(format, slot.part) : format);
      return true;
    }
    // A subform's table by its number; the editor names it.
    case kPropSubformTable:
      if (!object.IsSubForm()) return false;
      *value = PropertyValue::Number(static_cast<const SubFormObject&>(object).tableNumber);
      return true;
    case kPropListForm:
    case kPropDetailForm: {
      if (!object.IsSubForm()) return false;
      const auto& subform = static_cast<const SubFormObject&>(object);
      *value = PropertyValue::Text(property == kPropListForm ? subform.listFormName : subform.detailFormName);
      return true;
    }
    // The tip and the lists by their numbers; the editor places them in its lists.
    case kPropHelpTip:
      if (!object.IsEditable()) return false;
      *value = PropertyValue::Number(static_cast<const EditableObject&>(object).helpTip);
      return true;
    case kPropEntryFilter: {
      if (!object.IsEditable()) return false;
      std::string filter;
      static_cast<const EditableObject&>(object).GetEntryFilter(&filter);
      *value = PropertyValue::Text(filter);
      return true;
    }
    case kPropChoiceList:
    case kPropRequiredList:
    case kPropExcludedList: {
      if (!object.IsEditable()) return false;
      const auto& data = static_cast<const EditableObject&>(object);
      *value = PropertyValue::Number(property == kPropChoiceList     ? data.GetChoiceList()
                                     : property == kPropRequiredList ? data.GetRequiredList()
                                                                     : data.GetExcludedList());
      return true;
    }
    case kPropKindName:
      // An area of a plug-in not loaded still reads as the area it names.
      if (object.IsVariable() && IsPluginAreaObject(static_cast<const VarObject&>(object)) &&
          object.GetKind() == kKindPluginArea && !static_cast<const VarObject&>(object).format.empty()) {
        *value = PropertyValue::Text(PluginAreaNameOf(static_cast<const VarObject&>(object).format));
        return true;
      }
      *value = PropertyValue::Text(KindName(object.GetKind()));
      return true;
    case kPropAdvancedProperties:
      // The number is always 0 and carries nothing; the true or false answer tells whether the
      // plug-in service reports advanced properties for this variable.
      if (!object.IsVariable() ||
          !Installed<PluginAreaServices>().hasAdvancedProperties(static_cast<const VarObject&>(object)))
        return false;
      *value = PropertyValue::Number(0);
      return true;
    case kPropObjectName: *value = PropertyValue::Text(object.name); return true;
    case kPropLeft: *value = PropertyValue::Number(b.left); return true;
    case kPropTop: *value = PropertyValue::Number(b.top); return true;
    case kPropRight: *value = PropertyValue::Number(b.right); return true;
    case kPropBottom: *value = PropertyValue::Number(b.bottom); return true;
    case kPropWidth: *value = PropertyValue::Number(b.right - b.left); return true;
    case kPropHeight: *value = PropertyValue::Number(b.bottom - b.top); return true;
    // Positions count from 1, so the border styles 0 to 5 read as 1 to 6; SetProperty subtracts
    // the 1 again.
    case kPropBorder: *value = PropertyValue::Number(object.borderStyle + 1); return true;
    case kPropBackColor: *value = PropertyValue::Number(ColorValue(object.backColor, kAutomaticBack)); return true;
    case kPropForeColor: *value = PropertyValue::Number(ColorValue(object.foreColor, kAutomaticFore)); return true;
    case kPropStyleSheet:
      // The style sheet's place among those offered, from 1; 0 for none.
      if (!font) return false;
      *value = PropertyValue::Number(font->styleSheet == kNoStyleSheet
                                         ? 0
                                         : Installed<StyleSheetServices>().styleSheetPlace(font->styleSheet) + 1);
      return true;
    case kPropFont:
      if (!font) return false;
      *value = PropertyValue::Text(FontName(font->font));
      return true;
    case kPropFontSize:
      if (!font) return false;
      *value = PropertyValue::Number(font->size);
      return true;
    case kPropBold:
    case kPropItalic:
    case kPropUnderline:
      if (!font) return false;
      *value = PropertyValue::Number((font->style & kStyleBits[property - kPropBold]) ? 1 : 0);
      return true;
    case kPropJustification:
      if (!font) return false;
      *value = PropertyValue::Number(JustificationChoice(font->justification));
      return true;
    case kPropVariableName:
      if (!object.IsVariable()) return false;
      *value = PropertyValue::Text(static_cast<const VarObject&>(object).variableName);
      return true;
    default:
      // The flag index is set by FlagProperty in the first half of this condition, so the order of
      // the two tests matters.
      if (FlagProperty(property, &flag) && object.IsEditable()) {
        *value = PropertyValue::Number(static_cast<const EditableObject&>(object).flags[flag] ? 1 : 0);
        return true;
      }
      return false;
  }
}

// True means the value was taken, false that it was refused. Properties that GetProperty can read
// but that have no case here, such as a field's table or the kind's name, end in the default case
// and are refused.
bool SetProperty(LayoutObject& object, int32_t property, const PropertyValue& value) {
  if (value.IsNull()) return false;
  const int32_t n = value.number;
  TbRect r = object.bounds;
  FontAttributes* font = FontOf(object);
  // Keeps coordinates at a margin inside the range of int16_t, so that the narrowing cast cannot
  // wrap a large number round to the opposite sign.
  auto clamp = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, -32000, 32000)); };
  int flag = 0;
  if (property >= kFirstThemeSwitch && property <= kLastThemeSwitch) {
    // The object holds the numbers of the switches that are on. Searching first keeps each one in
    // once at most, so a single erase is enough to turn it off. The kind is not asked here;
    // TakesPartInTheme asks it on reading.
    auto found = std::find(object.themes.begin(), object.themes.end(), property);
    if (n != 0 && found == object.themes.end()) object.themes.push_back(property);
    if (n == 0 && found != object.themes.end()) object.themes.erase(found);
    return true;
  }
  if (property == kPropFillPattern || property == kPropLinePattern) {
    const PatternSlot slot = PatternOf(object, property);
    if (!slot.shown) return false;
    // Hiding leaves the stored pattern bytes alone; only the shown flag changes.
    if (n <= 1) {
      *slot.shown = false;
      return true;
    }
    // Only a pattern of the list: a position beyond it changes nothing.
    const std::vector<FillPattern> list = ReadPatternList();
    // Position 1 is "not shown", so pattern k of the list is position k + 1. With 5 patterns, 6 is
    // the last position taken and copies list[4], while 7 is refused.
    if (size_t(n - 1) > list.size()) return false;
    std::copy(list[size_t(n - 2)].begin(), list[size_t(n - 2)].end(), slot.pattern);
    *slot.shown = true;
    return true;
  }
  switch (property) {
    case kPropLineWidth: {
      auto* drawing = dynamic_cast<DrawingObject*>(&object);
      // A width of 0 is allowed, as that is what a hairline reads as.
      if (!drawing || n < 0 || n > kWidestLine) return false;
      drawing->SetLineWidth(int16_t(n), int16_t(n));
      return true;
    }
    case kPropShortcut: {
      if (!object.IsVariable()) return false;
      auto& v = static_cast<VarObject&>(object);
      v.shortcutModifiers[0] = uint8_t(uint32_t(n) >> 24);
      v.shortcutModifiers[1] = uint8_t(uint32_t(n) >> 16);
      v.shortcutKey = int16_t(uint16_t(uint32_t(n)));
      return true;
    }
    case kPropObjectName:
      object.SetName(value.text);
      return true;
    case kPropHelpTip: {
      // The tip's reference is the help-tips manager's: the editor fills it.
      if (!object.IsEditable() || n < 0 || n > 0x7FFF) return false;
      auto& data = static_cast<EditableObject&>(object);
      data.helpTip = int16_t(n);
      // Clearing both parts keeps the previous tip's reference from staying beside the new number.
      data.helpTipParts[0] = data.helpTipParts[1] = 0;
      return true;
    }
    case kPropEntryFilter:
      if (!object.IsEditable()) return false;
      static_cast<EditableObject&>(object).SetEntryFilter(value.text);
      return true;
    case kPropChoiceList:
    case kPropRequiredList:
    case kPropExcludedList: {
      // Accepted are -1 and 1 to 0x7FFF. The upper limit keeps the casts to int16_t below from
      // changing the number.
      if (!object.IsEditable() || n < -1 || n > 0x7FFF || n == 0) return false;
      auto& data = static_cast<EditableObject&>(object);
      if (property == kPropChoiceList) data.SetChoiceList(int16_t(n));
      else if (property == kPropRequiredList) data.SetRequiredList(int16_t(n));
      else data.SetExcludedList(int16_t(n));
      return true;
    }
    case kPropAlphaFormat:
    case kPropNumberFormat: {
      if (!object.IsEditable()) return false;
      std::string& format = static_cast<EditableObject&>(object).format;
      const FormatSlot slot = FormatSlotOf(object, property);
      // A part that would not fit leaves the format as it was.
      const std::string made = slot.part ? WithFormatPart(format, slot.part, slot.parts, value.text) : value.text;
      // Cutting a format of parts could lose the parts at its end, so one that is too long is
      // refused. A format that is a single text is simply cut to 255 characters.
      if (slot.part && made.size() > kLongestFormat) return false;
      format = made.substr(0, kLongestFormat);
      return true;
    }
    case kPropListForm:
    case kPropDetailForm: {
      if (!object.IsSubForm()) return false;
      auto& subform = static_cast<SubFormObject&>(object);
      (property == kPropListForm ? subform.listFormName : subform.detailFormName) =
          value.text.substr(0, kLongestLayoutName);
      return true;
    }
    // Setting left or top moves the object and keeps its size: from left 10 and right 50, a left
    // of 30 gives right 50 + 20 = 70. The far edge must be computed first, because it needs the
    // old near edge.
    case kPropLeft: r.right = clamp(r.right + (n - r.left)); r.left = clamp(n); break;
    case kPropTop: r.bottom = clamp(r.bottom + (n - r.top)); r.top = clamp(n); break;
    // Right and bottom move one edge alone and so resize the object. An edge on or before the
    // opposite one is refused, as it would leave no width or height.
    case kPropRight:
      if (n <= r.left) return false;
      r.right = clamp(n);
      break;
    case kPropBottom:
      if (n <= r.top) return false;
      r.bottom = clamp(n);
      break;
    case kPropWidth:
      // Width and height keep the left and top edges in place and move the opposite one.
      if (n < 1) return false;
      r.right = clamp(r.left + n);
      break;
    case kPropHeight:
      if (n < 1) return false;
      r.bottom = clamp(r.top + n);
      break;
    case kPropBorder:
      if (n < 1 || n > kBorderStyles) return false;
      object.borderStyle = int16_t(n - 1);
      return true;
    case kPropBackColor:
      // The automatic code is looked for before swapping, since Swapped would treat it as an
      // ordinary colour. The cast makes the comparison one between unsigned values.
      object.backColor = uint32_t(n) == kAutomaticColorValue ? kAutomaticBack : Swapped(n);
      return true;
    case kPropForeColor:
      object.foreColor = uint32_t(n) == kAutomaticColorValue ? kAutomaticFore : Swapped(n);
      return true;
    case kPropStyleSheet: {
      if (!font) return false;
      // The list counts from 1 and the service from 0, hence n - 1. A negative answer is taken as
      // no style sheet at that place, and the object keeps the one it has.
      const int16_t styleSheet = Installed<StyleSheetServices>().styleSheetAt(n - 1);
      if (styleSheet < 0) return false;
      object.SetStyleSheet(styleSheet);
      object.GroupBoundsChanged();
      return true;
    }
    case kPropFont: {
      int16_t number = 0;
      // The number goes into a local first, because FontNumber writes it even when the name is
      // unknown.
      if (!font || !FontNumber(value.text, &number)) return false;
      // A typeface of its own leaves the style sheet, as a size does.
      font->font = number;
      font->styleSheet = kNoStyleSheet;
      return true;
    }
    case kPropFontSize:
      // A size of its own leaves the style sheet.
      if (!font || n < 1 || n > 255) return false;
      font->size = int16_t(n);
      font->styleSheet = kNoStyleSheet;
      return true;
    case kPropBold:
    case kPropItalic:
    case kPropUnderline: {
      if (!font) return false;
      const int16_t bit = kStyleBits[property - kPropBold];
      // Only 1 turns the style on; any other number turns it off. The other bits are kept: style
      // 5, bold and underlined, becomes 4 when bold is cleared.
      font->style = int16_t(n == 1 ? (font->style | bit) : (font->style & ~bit));
      return true;
    }
    case kPropJustification:
      if (!font) return false;
      // An unknown choice is not refused here; it falls back to the default justification.
      font->justification = JustificationCode(n);
      return true;
    case kPropVariableName:
      if (!object.IsVariable()) return false;
      static_cast<VarObject&>(object).variableName = value.text.substr(0, kLongestLayoutName);
      return true;
    default:
      if (FlagProperty(property, &flag) && object.IsEditable()) {
        static_cast<EditableObject&>(object).flags[flag] = n == 1;
        return true;
      }
      return false;
  }
  // Only the cases for position and size get here, by their break; the others have returned. The
  // bounds are set before the group is told, so that it finds the new ones.
  object.SetBounds(r);
  object.GroupBoundsChanged();
  return true;
}

// Only the themes the form's designer opened to users: the user-mode editor edits nothing else.
bool TakesPartInTheme(const LayoutObject& object, int32_t switchProperty) {
  return KindHasProperty(object.GetKind(), switchProperty) &&
         std::find(object.themes.begin(), object.themes.end(), switchProperty) != object.themes.end();
}
