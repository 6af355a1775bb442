/*
 * Holds the values of one import or export column, a block at a time, and turns them into text and
 * back. A block is filled either value by value through Slot, which SetFromValue, SetFromText and
 * FetchValue use, or in one step by TakeBlockArray, which takes over a whole language array;
 * filling one way drops what the other left. ViewOf hides the difference from the text makers
 * ElementText, PaddedText and AppendElementText. The stream column parses text read from a file,
 * while the IE_CritField and IE_VarField columns fetch from the current record and from a
 * variable.
 */
#include "services/importexport/IE_Field.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "language/commands/DatabaseAccess.h"
#include "language/core/ArrayElements.h"
#include "language/core/DisplayFormats.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/RealTextConversion.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ValueCopies.h"
#include "services/importexport/IE.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportTexts.h"
#include "services/importexport/PascalTexts.h"
#include "services/importexport/VariableNames.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/TimeTexts.h"

namespace {



// A text value holding a copy of the bytes (no handle for an empty one).
LangValue TextValue(const std::string& text) {
  LangValue v;
  v.tag = kLangText;
  // The length field is an int16_t, so a text of 40000 bytes keeps its first 32767.
  const int32_t n = int32_t(std::min<size_t>(text.size(), 32767));
  v.text.length = int16_t(n);
  v.text.handle = n > 0 ? NewMemHandleQuiet(n) : nullptr;
  // When no memory was given the length goes back to 0, so that a length above 0 goes with a
  // handle that holds the bytes.
  if (v.text.handle) std::memcpy(*v.text.handle, text.data(), size_t(n));
  else v.text.length = 0;
  return v;
}

// A copy of the value's text, empty for a value that has none.
std::string TextOf(const LangValue& v) {
  const uint8_t* bytes = nullptr;
  int32_t length = 0;
  if (!LangValueText(v, &bytes, &length) || !bytes) return {};
  return std::string(reinterpret_cast<const char*>(bytes), size_t(length));
}


}  // namespace

// The view copies no text: it keeps the pointer LangValueText gave, so it may be used only while
// the value it was made from is alive and unchanged. A value without text, such as a picture,
// keeps its tag with a null text and length 0.
ElementView ElementView::Of(const LangValue& value) {
  ElementView v;
  v.tag = value.tag;
  switch (value.tag) {
    case kLangReal: v.real = value.real; break;
    case kLangInteger: v.whole = value.integer; break;
    case kLangLong: case kLangTime: v.whole = value.longValue; break;
    case kLangLong8: v.whole = value.long8; break;
    case kLangDate: v.date = value.date; break;
    case kLangBoolean: v.boolean = value.boolean != 0; break;
    default:
      if (!LangValueText(value, &v.text, &v.length) || !v.text) {
        v.text = nullptr;
        v.length = 0;
      }
      break;
  }
  return v;
}

bool TransferableFieldType(uint8_t type) {
  switch (type) {
    case kFieldAlpha: case kFieldReal: case kFieldText: case kFieldDate: case kFieldBoolean:
    case kFieldInteger: case kFieldLong: case kFieldTime: case kFieldLong8: case kFieldBlob: case 24:
      return true;
    default:
      return false;
  }
}

// The type is looked up in the structure at each call and not kept in the item. An item without a
// field, which stands for its text, gives 0, as does a table without a descriptor.
uint8_t IE_Item::FieldType() const {
  if (!field) return 0;
  const TbHandle d = DescriptorOf(table);
  return d ? ::FieldType(d, field) : 0;
}

int16_t IE_Item::AlphaLength() const {
  const uint8_t type = FieldType();
  if (type != kFieldAlpha && type != 24) return 0;
  // The type test above passes only when the table has a descriptor, or kFieldAlpha is 0 and the
  // item may have none.
  return FieldWord(DescriptorOf(table), field, kFieldEntryAlphaLength);
}

// With both options an alpha field of 20 characters reads "[Table]Name(20)"; the length is added
// for the alpha kinds alone. An item without a field gives its text whatever the options.
std::string IE_Item::GetTitle(bool withTable, bool withLength) const {
  if (!field) return text;
  const TbHandle d = DescriptorOf(table);
  if (!d) return {};
  unsigned char name[40] = {0};
  DescriptorFieldName(d, field, name);
  std::string title = FromPascal(name);
  if (withTable) {
    unsigned char tableName[256] = {0};
    StructureTableName(table, tableName);
    title = "[" + FromPascal(tableName) + "]" + title;
  }
  if (withLength && (FieldType() == kFieldAlpha || FieldType() == 24))
    title += "(" + std::to_string(AlphaLength()) + ")";
  return title;
}

IE_Field::~IE_Field() { DisposeBlock(); }

// The width depends on the column's kind, and for an alpha column also on its item's length: a
// field of 30 characters gives 30, and one without an item or a length gives 80. The kinds not
// listed give 0.
int16_t IE_Field::DefaultWidth() const {
  switch (kind) {
    case kFieldAlpha: case 24: {
      const int16_t length = item ? item->AlphaLength() : 0;
      return length > 0 ? length : 80;
    }
    case kFieldReal: return 16;
    case kFieldText: return 80;
    case kFieldDate: case kFieldTime: return 8;
    case kFieldBoolean: case kFieldInteger: case kFieldLong: case kFieldLong8: return 10;
    default: return 0;
  }
}

// The column keeps its own copy of the item, so the caller's may go afterwards. A field gives the
// column its kind; an item without a field leaves the kind as it was.
void IE_Field::SetItem(const IE_Item* bound, bool) {
  item = bound ? std::make_unique<IE_Item>(*bound) : nullptr;
  if (item && item->field) kind = item->FieldType();
}

void IE_Field::ResetValues() {}

// Does nothing here, so a column that cannot take text ignores it; IE_StreamField is the one that
// parses it.
void IE_Field::SetFromText(const std::string&, int32_t, bool) {}

void IE_Field::SetFromHandle(const std::string&, int32_t, bool) {}

void IE_Field::FetchValue(int32_t) {}

// The value must not be an element of this same block: Slot frees the old contents of n and may
// move the whole vector before the copy is made. A tag not listed, an array for instance, leaves a
// default value that still counts as element n.
void IE_Field::SetFromValue(const LangValue& value, int32_t n) {
  if (!item || n < 0 || n >= kMostBlockValues) return;
  LangValue& v = Slot(n);
  switch (value.tag) {
    case kLangReal: case kLangText: case kLangDate: case kLangBoolean: case kLangInteger: case kLangLong:
    case kLangTime: case kLangFixedString: case kLangLong8: case kLangPicture: case kLangBlob:
      CopyValue(value, v);
      break;
    default:
      v = LangValue();
      break;
  }
}

// The element pointer and size describe memory inside blockArray, so they are cleared together
// with it. It may be called on a block that is already empty.
void IE_Field::DisposeBlock() {
  for (LangValue& v : block) DisposeValueContents(v);
  block.clear();
  DisposeValue(blockArray);
  arrayElement = LangValue();
  blockElements = nullptr;
  blockElementSize = 0;
  count = 0;
}

// Ownership of the array moves to the column: the caller's value is reset, so disposing of it
// later does not free the handle a second time.
void IE_Field::TakeBlockArray(LangValue& array, int32_t n) {
  DisposeBlock();
  blockArray = array;
  array = LangValue();
  // Only elements the handle holds whole are read: they are then read without a test each.
  int32_t held = 0;
  blockElementSize = ArrayElementSize(blockArray);
  blockElements = nullptr;
  if (blockArray.tag == kLangBooleanArray) {
    const int32_t words = blockArray.array.handle ? TbGetHandleSize(blockArray.array.handle) / 2 : 0;
    // Boolean elements are packed 16 to a word, and the array has an element 0 besides its count.
    // A handle of 4 bytes has room for 32, so an array of 20 has 21 held.
    held = std::min<int64_t>(int64_t(words) * 16, int64_t(blockArray.array.count) + 1);
  } else if (blockElementSize > 0 && blockArray.array.handle) {
    held = ElementsInBlock(blockArray, blockElementSize);
    // A raw pointer into the handle's memory, past the head a string array starts with. It holds
    // only while the handle is neither resized nor moved, so the array must be left alone until
    // DisposeBlock.
    blockElements = *blockArray.array.handle + (blockArray.tag == kLangStringArray ? kStringArrayHead : 0);
  }
  // Element 0 is held but is not a value of the column, hence the 1 taken off: 21 elements held
  // give at most 20 values.
  count = std::clamp<int32_t>(n, 0, std::min<int32_t>(kMostBlockValues, held - 1));
}

// Gives element n ready to be overwritten. Callers check n against 0 and kMostBlockValues first,
// since it is not tested here. The reference lasts until a later call makes the vector grow or the
// block is disposed of.
LangValue& IE_Field::Slot(int32_t n) {
  // A block filled value by value replaces one taken as an array.
  if (blockArray.tag != kLangUndefined) DisposeBlock();
  // Elements may be filled out of order: writing element 5 of an empty block makes six, the first
  // five holding default values, and count becomes 6.
  if (size_t(n) >= block.size()) block.resize(size_t(n) + 1);
  if (n >= count) count = n + 1;
  // The old contents are freed here, so callers can assign over the slot without losing a handle.
  DisposeValueContents(block[size_t(n)]);
  return block[size_t(n)];
}

// For a block taken as an array the result points to the one arrayElement the column has, so the
// next call overwrites it; use or copy it before reading another.
const LangValue* IE_Field::ReadElement(int32_t n) const {
  if (n < 0 || n >= count) return nullptr;
  if (blockArray.tag == kLangUndefined) return size_t(n) < block.size() ? &block[size_t(n)] : nullptr;
  arrayElement = LangValue();
  if (blockArray.tag == kLangStringArray) {
    // At most 255 characters: an inline string, as every reader of a block's values takes one.
    ElementView v;
    ViewOf(n, &v);
    arrayElement.tag = kLangShortString;
    arrayElement.string[0] = uint8_t(std::clamp<int32_t>(v.length, 0, 255));
    if (arrayElement.string[0] > 0) std::memcpy(arrayElement.string + 1, v.text, arrayElement.string[0]);
    return &arrayElement;
  }
  GetArrayElement(blockArray, n + 1, 0, false, arrayElement);
  return &arrayElement;
}

// The rule is not symmetric: a real column takes a long field, but a long column takes nothing
// except its own type.
bool IE_Field::Accepts(uint8_t type) const {
  if (type == kind) return true;
  switch (kind) {
    case kFieldAlpha: return type == kFieldText || type == 24;
    case kFieldReal: return type == kFieldInteger || type == kFieldLong || type == kFieldLong8 || type == 28;
    case kFieldInteger: return type == kFieldLong || type == kFieldLong8;
    default: return false;
  }
}

std::string IE_Field::ElementText(int32_t n, bool plain) const {
  std::string text;
  AppendElementText(n, plain, text);
  return text;
}

// The text is brought to the column's width in bytes: at width 5, "1234567" is cut to "12345", a
// short alpha text is filled at its end and the number 42 at its front, as "   42". A width of 0
// or less gives an empty text.
std::string IE_Field::PaddedText(int32_t n, bool plain) const {
  std::string text = ElementText(n, plain);
  const size_t wanted = width > 0 ? size_t(width) : 0;
  if (text.size() >= wanted) return text.substr(0, wanted);
  // Only the first character of a fill value is used; a first byte of 0 means none was chosen and
  // gives a space.
  const auto fill = [&](const std::array<uint8_t, 4>& chosen) { return char(chosen[0] ? chosen[0] : ' '); };
  const IE_Settings* settings = owner ? &owner->settings : nullptr;
  switch (kind) {
    case 0: case 2: case 6: case 24:
      return text.append(wanted - text.size(), settings ? fill(settings->alphaFill) : ' ');
    case 1: case 8: case 9: case 25:
      return std::string(wanted - text.size(), settings ? fill(settings->numberFill) : ' ') + text;
    case 4: case 11:
      return std::string(wanted - text.size(), settings ? fill(settings->dateFill) : ' ') + text;
    default:
      return std::string();
  }
}

// Appends to the caller's text, so a row can be built in one string. With plain set the column's
// format is left out, but dates and times still follow its style. An element out of range or
// undefined adds nothing.
void IE_Field::AppendElementText(int32_t n, bool plain, std::string& out) const {
  ElementView v;
  if (!ViewOf(n, &v) || v.tag == kLangUndefined) return;
  auto appendPascal = [&out](const unsigned char* text) { out.append(reinterpret_cast<const char*>(text + 1), text[0]); };
  auto appendText = [&out, &v] {
    if (v.text && v.length > 0) out.append(reinterpret_cast<const char*>(v.text), size_t(v.length));
  };
  unsigned char text[256];
  text[0] = 0;
  // Most columns have no format: theirs is not made for every value.
  unsigned char formatText[256];
  formatText[0] = 0;
  if (!format.empty()) {
    std::memset(text, 0, sizeof text);
    std::memset(formatText, 0, sizeof formatText);
    ToPascal(format, formatText);
  }
  switch (plain ? uint8_t(kFieldAlpha) : kind) {
    case kFieldAlpha: case 24: case kFieldText: {
      if (v.tag == kLangReal || v.tag == kLangLong || v.tag == kLangInteger || v.tag == kLangDate ||
          v.tag == kLangBoolean || v.tag == kLangTime)
        break;  // a plain text of another kind is made below
      // The format is applied to alpha values of at most 80 bytes; a longer one, and any value of
      // a text column, goes out as it is.
      if (!plain && kind != kFieldText && !format.empty() && v.length <= 80) {
        text[0] = uint8_t(v.text ? std::max<int32_t>(v.length, 0) : 0);
        if (text[0] > 0) std::memcpy(text + 1, v.text, text[0]);
        FormatAlphaText(text, formatText);
        appendPascal(text);
        return;
      }
      appendText();
      return;
    }
    default:
      break;
  }
  switch (v.tag) {
    case kLangReal:
      RealToText(v.real, text, false);
      if (!plain && !format.empty()) FormatNumberText(text, formatText);
      appendPascal(text);
      return;
    case kLangInteger: case kLangLong: {
      char digits[24];
      // The fault can be ignored: the longest 64-bit number takes 20 characters with its sign, and
      // the buffer has 24.
      const auto [end, fault] = std::to_chars(digits, digits + sizeof digits, v.whole);
      (void)fault;
      if (plain || format.empty()) {
        out.append(digits, size_t(end - digits));
        return;
      }
      text[0] = uint8_t(end - digits);
      std::memcpy(text + 1, digits, text[0]);
      FormatNumberText(text, formatText);
      appendPascal(text);
      return;
    }
    case kLangLong8: {
      char digits[24];
      const auto [end, fault] = std::to_chars(digits, digits + sizeof digits, v.whole);
      (void)fault;
      out.append(digits, size_t(end - digits));
      return;
    }
    case kLangDate: {
      const DateRec d{v.date.day, v.date.month, v.date.year};
      if (IsEmptyDate(d)) return;
      FormatDate(d, text, style);
      appendPascal(text);
      return;
    }
    case kLangTime:
      FormatTime(int32_t(v.whole), text, style);
      appendPascal(text);
      return;
    case kLangBoolean: {
      // The format holds the true text, a semicolon and the false text: with "Yes;No" true gives
      // "Yes" and false "No". Without a semicolon the standard texts are used.
      const size_t semicolon = format.find(';');
      if (!plain && semicolon != std::string::npos) {
        out.append(v.boolean ? format.substr(0, semicolon) : format.substr(semicolon + 1));
        return;
      }
      out.append(v.boolean ? kTrueText : kFalseText);
      return;
    }
    default:
      appendText();
      return;
  }
}

// Gives an element without copying its text, whichever way the block was filled. The text pointer
// leads into the block, so the view ends with the next change to it.
bool IE_Field::ViewOf(int32_t n, ElementView* view) const {
  if (n < 0 || n >= count) return false;
  if (blockArray.tag == kLangUndefined) {
    if (size_t(n) >= block.size()) return false;
    *view = ElementView::Of(block[size_t(n)]);
    return true;
  }
  // Elements from 1: element n of the block is n + 1 of the array.
  const int32_t e = n + 1;
  // The array cases below set only the tag and the members that go with it, so callers pass a
  // freshly made view.
  ElementView& v = *view;
  if (blockArray.tag == kLangBooleanArray) {
    v.tag = kLangBoolean;
    v.boolean = GetBooleanElement(blockArray, e);
    return true;
  }
  if (!blockElements) return false;
  // Offsets count from element 0: with elements of 4 bytes, value 0 of the block is element 1 and
  // starts at byte 4. TakeBlockArray limited count to whole elements, so no further range test is
  // made here.
  const char* at = blockElements + int64_t(e) * blockElementSize;
  switch (blockArray.tag) {
    case kLangRealArray: v.tag = kLangReal; std::memcpy(&v.real, at, sizeof v.real); return true;
    case kLangIntegerArray: {
      int16_t x;
      std::memcpy(&x, at, sizeof x);
      // Integer elements are widened and tagged as long, so readers of the view meet one tag for
      // both arrays.
      v.tag = kLangLong;
      v.whole = x;
      return true;
    }
    case kLangLongArray: case kLangTimeArray: {
      int32_t x;
      std::memcpy(&x, at, sizeof x);
      v.tag = blockArray.tag == kLangLongArray ? kLangLong : kLangTime;
      v.whole = x;
      return true;
    }
    case kLangLong8Array: v.tag = kLangLong8; std::memcpy(&v.whole, at, sizeof v.whole); return true;
    case kLangDateArray: v.tag = kLangDate; std::memcpy(&v.date, at, sizeof v.date); return true;
    case kLangTextArray: {
      LangTextElement t;
      std::memcpy(&t, at, sizeof t);
      v.tag = kLangText;
      const bool held = t.text && *t.text;
      v.text = held ? reinterpret_cast<const uint8_t*>(*t.text) : nullptr;
      v.length = held ? TbGetHandleSize(t.text) : 0;
      return true;
    }
    case kLangStringArray: {
      const int32_t size = blockElementSize;
      // The length byte is held to the room in the element: with elements of 21 bytes, a byte of
      // 200 gives 20, so reading never runs into the next element.
      const int32_t length = uint8_t(at[0]) < size ? uint8_t(at[0]) : size - 1;
      v.tag = kLangShortString;
      v.text = reinterpret_cast<const uint8_t*>(at + 1);
      v.length = std::max<int32_t>(length, 0);
      return true;
    }
    default: {
      // ReadElement calls back into ViewOf for string arrays alone, and these have their own case
      // above, so the two cannot call each other without end. The view then points into
      // arrayElement and lasts until the next read.
      const LangValue* element = ReadElement(n);
      if (!element) return false;
      *view = ElementView::Of(*element);
      return true;
    }
  }
}

// The comparison is exact, case included: with the format "Yes;No" only "Yes" is true, and "yes"
// or an empty text counts as false.
bool IE_Field::IsTrueText(const std::string& text) const {
  if (!item || item->FieldType() != kFieldBoolean) return false;
  const std::string truth = format.empty() ? std::string(kTrueText) : format.substr(0, format.find(';'));
  return text == truth;
}

// Unlike the base method this leaves the kind alone, so binding a field does not change it. With
// reset, values already parsed for the former item are dropped.
void IE_StreamField::SetItem(const IE_Item* bound, bool reset) {
  item = bound ? std::make_unique<IE_Item>(*bound) : nullptr;
  if (reset) DisposeBlock();
}

void IE_StreamField::SetFromText(const std::string& text, int32_t n, bool previewing) {
  if (!item || n < 0 || n >= kMostBlockValues) return;
  // A preview keeps each value as the text that was read; otherwise the type of the bound field
  // decides how it is parsed, and the column's own kind does for an item without a field.
  const uint8_t type = previewing ? uint8_t(kFieldAlpha) : (item->field ? item->FieldType() : kind);
  LangValue& v = Slot(n);
  unsigned char pascal[256] = {0};
  ToPascal(text, pascal);
  switch (type) {
    case kFieldReal: case kFieldInteger: case kFieldLong: case kFieldLong8: {
      // A comma or a point is the decimal separator when it is the last character before the
      // final digits, so that 3,5 and 3.5 both read as three and a half.
      std::string number = text;
      // The search starts at the last character but one, so a separator that ends the text is not
      // taken for a decimal one. In "1.234,5" it finds the comma; the point is then removed and
      // the comma replaced, giving 1234.5.
      const size_t last = number.find_last_not_of("0123456789", number.size() >= 2 ? number.size() - 2 : 0);
      if (last != std::string::npos && (number[last] == ',' || number[last] == '.')) {
        const char other = number[last] == ',' ? '.' : ',';
        number.erase(std::remove(number.begin(), number.end(), other), number.end());
        std::replace(number.begin(), number.end(), ',', '.');
      }
      ToPascal(number, pascal);
      double real = 0;
      TextToReal(pascal, &real, true);
      if (type == kFieldReal) {
        v.tag = kLangReal;
        v.real = real;
      } else if (type == kFieldInteger) {
        v.tag = kLangInteger;
        // Converting a double outside the target's range is undefined in C++, so it is clamped
        // first: 40000 becomes 32767. The cast then drops any fraction.
        v.integer = int16_t(std::clamp(real, -32768.0, 32767.0));
      } else if (type == kFieldLong) {
        v.tag = kLangLong;
        v.longValue = int32_t(std::clamp(real, -2147483648.0, 2147483647.0));
      } else {
        v.tag = kLangLong8;
        // The limits stay a little inside the 64-bit range because its largest value has no exact
        // double: it would round up to 2^63, which no longer fits.
        v.long8 = int64_t(std::clamp(real, -9.2e18, 9.2e18));
      }
      return;
    }
    case kFieldDate: {
      DateRec d{};
      PStringToDate(pascal, &d);
      v.tag = kLangDate;
      v.date.day = d.day;
      v.date.month = d.month;
      v.date.year = d.year;
      return;
    }
    case kFieldTime: {
      int32_t seconds = 0;
      PStringToTime(pascal, &seconds);
      v.tag = kLangTime;
      v.longValue = seconds;
      return;
    }
    case kFieldBoolean:
      v.tag = kLangBoolean;
      v.boolean = IsTrueText(text) ? 1 : 0;
      return;
    default:
      v = TextValue(text);
      return;
  }
}

// The kind is tested before Slot is called, so a refused text neither clears an element nor raises
// count.
void IE_StreamField::SetFromHandle(const std::string& text, int32_t n, bool) {
  if (!item || n < 0 || n >= kMostBlockValues || (kind != kFieldAlpha && kind != kFieldText)) return;
  Slot(n) = TextValue(text);
}

IE_BaseField::IE_BaseField(const IE_Item& bound) : IE_Field(0, "") {
  // SetItem goes first because it sets the kind and the item that DefaultWidth reads.
  SetItem(&bound, false);
  width = DefaultWidth();
}

void IE_CritField::FetchValue(int32_t n) {
  if (!item || n < 0 || n >= kMostBlockValues) return;
  kind = item->FieldType();
  LangValue& v = Slot(n);
  // A failed read still leaves element n in the block, with a default value, so the rows of the
  // columns stay in step.
  if (!ReadCurrentField(item->table, item->field, v)) v = LangValue();
}

void IE_VarField::FetchValue(int32_t n) {
  if (!item || n < 0 || n >= kMostBlockValues) return;
  const uint8_t scope = ScopeOfVariableName(item->text);
  unsigned char name[256] = {0};
  ToPascal(item->text, name, 31);
  LangValue shallow;
  GetNamedVariable(scope, name, shallow, 0);
  LangValue& v = Slot(n);
  switch (shallow.tag) {
    case kLangText: case kLangShortString: case kLangFixedString:
      // The block frees its values' contents, so a text goes in as a copy with its own handle;
      // sharing the variable's would let DisposeBlock free it. The kinds in the next case hold no
      // handle and are assigned directly.
      v = TextValue(TextOf(shallow));
      break;
    case kLangReal: case kLangInteger: case kLangLong: case kLangDate: case kLangBoolean: case kLangTime:
    case kLangLong8:
      v = shallow;
      break;
    default:
      v = LangValue();
      break;
  }
}
