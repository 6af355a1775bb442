/*
 * Translates between the settings of one grid column or its header and the numbers and texts of a
 * PropertyValue, one property at a time. The getter and the setter share a two-stage layout: a
 * first switch takes what a header can have, then headers are turned away and a second switch
 * takes what belongs to columns alone. Small helpers convert colours, alignments and strings in
 * each direction. False means that the part does not hold the property or that the value was
 * refused, and in that case neither the caller's value nor the grid has been changed.
 */
#include "design/formeditor/LayoutGridPartProperties.h"

#include <string>

#include "design/formeditor/PropertySources.h"
#include "design/formobjects/PropertyNumbers.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/values/VStrInMem.h"

namespace {

enum : int32_t {
  kPropFontColor = 236,
  kPropColumnEnterable = 270,
  kPropRowColor = 442,
  kPropAlternateRowColor = 443,
  kPropColumnWidth = 451,
  kPropLeastWidth = 452,
  kPropGreatestWidth = 453,
  kPropResizable = 454,
};

// Row colours and font colours mark "automatic" with different negative numbers, so StoredColor
// has to be told which one to write.
constexpr int32_t kAutomaticRowColor = -2, kAutomaticFontColor = -1;
// Stays below 32767, so a width checked against it can be narrowed to int16_t without changing.
constexpr int16_t kWidestColumn = 32000;

std::string Std(const VString& text) {
  char buffer[1024] = {};
  text.ToCString(buffer, sizeof buffer, kCharSetMac);
  return buffer;
}

// Cuts at 255 bytes, the capacity of the VStr; a zero byte inside the string ends the text
// earlier, because it passes through c_str().
VStr<255> Text(const std::string& s) {
  VStr<255> text;
  text.FromCString(s.substr(0, 255).c_str(), kCharSetMac);
  return text;
}

// Any negative stored colour is shown as the one automatic value, so the -1 of fonts and the -2 of
// rows look alike to the caller.
int32_t ShownColor(int32_t stored) { return stored < 0 ? int32_t(kAutomaticColorValue) : stored; }

// Any value above the colours whose low bits are 1 asks for the automatic colour.
bool StoredColor(int32_t value, int32_t automatic, int32_t* stored) {
  // The unsigned comparison also catches negative numbers. 0xFF000001 has low bits 1 and becomes
  // `automatic`; 0xFF000002 is refused and leaves `stored` untouched; 0x00FF0000 is kept as it is.
  if (uint32_t(value) > 0xFFFFFF) {
    if ((uint32_t(value) & 0xFFFFFF) != 1) return false;
    *stored = automatic;
  } else {
    *stored = value;
  }
  return true;
}

// Alignments as the choice positions: default, left, centre, right.
int32_t AlignmentChoice(int32_t alignment) {
  switch (alignment) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 3;
    default: return 1;
  }
}

// The inverse of AlignmentChoice, to be changed together with it. Right and centre are stored in
// the opposite order to the choices: choice 4 is stored as 2, and 2 is read back as choice 4.
int32_t ChoiceAlignment(int32_t choice) {
  switch (choice) {
    case 2: return 1;
    case 3: return 3;
    case 4: return 2;
    default: return 0;
  }
}

std::string ListsNone() { return std::string(); }

// The width the column keeps, not the one a widened last column shows.
int32_t OwnWidth(const VGridView& grid, int32_t part) {
  int32_t widened = 0;
  int16_t own = 0, current = 0;
  grid.GetWidenedColumn(&widened, &own, &current);
  // If column 3 keeps 80 but is widened to 200, part 3 gives 80; any other part gives its current
  // width.
  return widened == part && own > 0 ? own : grid.GetColumnWidthOf(part);
}

}  // namespace

bool GetGridPartProperty(const VGridView& grid, bool header, int32_t part, int32_t property, PropertyValue* value) {
  const VGridColumn* column = grid.GetColumn(part);
  if (!column) return false;
  // The cast is there to call GetHeaderFont on a column obtained from a const grid; the font is
  // only read here.
  const VGridFont& font = header ? const_cast<VGridColumn*>(column)->GetHeaderFont() : column->GetFont();
  switch (property) {
    case kPropFontColor: *value = PropertyValue::Number(ShownColor(font.GetColor())); return true;
    case kPropJustification: *value = PropertyValue::Number(AlignmentChoice(font.GetAlignment())); return true;
    case kPropWidth:
      // A column's width goes by kPropColumnWidth instead, in the second switch.
      if (!header) return false;
      *value = PropertyValue::Number(OwnWidth(grid, part));
      return true;
    case kPropHeaderTitle:
      if (!header) return false;
      *value = PropertyValue::Text(Std(column->GetTitle()));
      return true;
    default: break;
  }
  if (header) return false;
  switch (property) {
    case kPropAlphaFormat:
    case kPropNumberFormat: {
      VStr<255> text;
      if (property == kPropAlphaFormat) column->GetFormat().GetTextFormat(text);
      else column->GetFormat().GetNumberFormat(text);
      *value = PropertyValue::Text(Std(text));
      return true;
    }
    case kPropRowColor:
    case kPropAlternateRowColor: {
      const VGridColor& colors = column->GetColorRecord();
      *value = PropertyValue::Number(
          ShownColor(property == kPropRowColor ? colors.GetEvenRowColor() : colors.GetOddRowColor()));
      return true;
    }
    case kPropColumnWidth: *value = PropertyValue::Number(OwnWidth(grid, part)); return true;
    case kPropLeastWidth:
    case kPropGreatestWidth: {
      int16_t least = 0, greatest = 0;
      column->GetWidthRange(&least, &greatest);
      *value = PropertyValue::Number(property == kPropLeastWidth ? least : greatest);
      return true;
    }
    case kPropResizable: *value = PropertyValue::Number(column->IsResizable() ? 1 : 0); return true;
    case kPropColumnEnterable: *value = PropertyValue::Number(column->IsEnterable() ? 1 : 0); return true;
    case kPropEntryFilter: *value = PropertyValue::Text(Std(column->GetEntryFilter())); return true;
    case kPropChoiceList:
    case kPropRequiredList:
    case kPropExcludedList: {
      const int16_t list = property == kPropChoiceList     ? column->GetChoiceList()
                           : property == kPropRequiredList ? column->GetRequiredList()
                                                           : column->GetExcludedList();
      // The property holds a position counted from 1, not the list's number; a list that is not
      // among the choices shows as the first one.
      const int32_t position = ChoiceListChoices(ListsNone()).PositionOf(list);
      *value = PropertyValue::Number(position > 0 ? position : 1);
      return true;
    }
    default: return false;
  }
}

bool SetGridPartProperty(VGridView& grid, bool header, int32_t part, int32_t property, const PropertyValue& value) {
  VGridColumn* column = grid.GetColumn(part);
  if (!column || value.IsNull()) return false;
  const int32_t n = value.number;
  VGridFont font;
  // Takes `font` by reference, so a case must fill in its attribute before calling this. The mask
  // names that one attribute; the rest of `font` is still as constructed.
  auto setFont = [&](int32_t mask) {
    if (header) grid.SetHeaderFont(part, font, mask);
    else grid.SetColumnFont(part, font, mask);
    return true;
  };
  switch (property) {
    case kPropFontColor: {
      int32_t color = 0;
      if (!StoredColor(n, kAutomaticFontColor, &color)) return false;
      font.SetColor(color);
      return setFont(VGridFont::kColor);
    }
    case kPropJustification:
      if (n < 1 || n > 4) return false;
      font.SetAlignment(ChoiceAlignment(n));
      return setFont(VGridFont::kAlignment);
    case kPropWidth:
    case kPropColumnWidth:
      // The first test pairs each property with its part: kPropWidth passes only for a header,
      // kPropColumnWidth only for a column.
      if ((property == kPropWidth) != header || n < 1 || n > kWidestColumn) return false;
      grid.SetColumnWidthOf(part, int16_t(n));
      return true;
    case kPropHeaderTitle:
      if (!header) return false;
      column->SetTitle(Text(value.text));
      // The title was set on the column directly, not through the grid, so the grid has to be
      // told.
      grid.ColumnsChanged(kRedrawLater);
      return true;
    default: break;
  }
  if (header) return false;
  switch (property) {
    case kPropAlphaFormat:
    case kPropNumberFormat: {
      VGridFormat format;
      if (property == kPropAlphaFormat) format.SetTextFormat(Text(value.text));
      else format.SetNumberFormat(Text(value.text));
      grid.SetColumnFormat(part, format, property == kPropAlphaFormat ? VGridFormat::kTextFormat : VGridFormat::kNumberFormat);
      return true;
    }
    case kPropRowColor:
    case kPropAlternateRowColor: {
      int32_t color = 0;
      if (!StoredColor(n, kAutomaticRowColor, &color)) return false;
      VGridColor colors;
      // Both slots get the same colour; the mask passed below picks the even or the odd rows.
      colors.SetColors(color, color);
      grid.SetColumnColors(part, colors, property == kPropRowColor ? VGridColor::kEven : VGridColor::kOdd);
      return true;
    }
    case kPropLeastWidth:
    case kPropGreatestWidth: {
      int16_t least = 0, greatest = 0;
      // Both ends are read first because SetWidthRange takes the pair and only one of them is
      // changing.
      column->GetWidthRange(&least, &greatest);
      // The least width stays at most the greatest.
      if (n < 0 || n > kWidestColumn) return false;
      // With a range of 20 to 200, a least width of 250 or a greatest width of 10 is refused,
      // while equal ends are accepted.
      if (property == kPropLeastWidth ? n > greatest : n < least) return false;
      if (property == kPropLeastWidth) least = int16_t(n);
      else greatest = int16_t(n);
      column->SetWidthRange(least, greatest);
      return true;
    }
    // Only 1 turns the setting on; any other number turns it off.
    case kPropResizable: grid.SetColumnResizable(part, n == 1); return true;
    case kPropColumnEnterable: grid.SetColumnEnterable(part, n == 1); return true;
    case kPropEntryFilter: grid.SetColumnEntryFilter(part, Text(value.text)); return true;
    case kPropChoiceList:
    case kPropRequiredList:
    case kPropExcludedList: {
      const NumberedChoices lists = ChoiceListChoices(ListsNone());
      // Positions run from 1 to the number of choices; testing n < 1 first keeps a negative number
      // from turning into a huge size_t.
      if (n < 1 || size_t(n) > lists.numbers.size()) return false;
      const int16_t list = int16_t(lists.NumberAt(n, -1));
      if (property == kPropChoiceList) grid.SetColumnChoiceList(part, list);
      else if (property == kPropRequiredList) grid.SetColumnRequiredList(part, list);
      else grid.SetColumnExcludedList(part, list);
      return true;
    }
    default: return false;
  }
}
