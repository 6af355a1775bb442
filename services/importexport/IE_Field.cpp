#include "services/importexport/IE_Field.h"

#include <algorithm>
#include <cstring>

#include "language/commands/DatabaseAccess.h"
#include "language/core/DisplayFormats.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/RealTextConversion.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ValueCopies.h"
#include "services/importexport/ImportExportTexts.h"
#include "services/importexport/PascalTexts.h"
#include "services/importexport/VariableNames.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/TimeTexts.h"

namespace {



// A text value holding a copy of the bytes (no handle for an empty one).
LangValue TextValue(const std::string& text) {
  LangValue v;
  v.tag = kLangText;
  const int32_t n = int32_t(std::min<size_t>(text.size(), 32767));
  v.text.length = int16_t(n);
  v.text.handle = n > 0 ? NewMemHandleQuiet(n) : nullptr;
  if (v.text.handle) std::memcpy(*v.text.handle, text.data(), size_t(n));
  else v.text.length = 0;
  return v;
}

std::string TextOf(const LangValue& v) {
  const uint8_t* bytes = nullptr;
  int32_t length = 0;
  if (!LangValueText(v, &bytes, &length) || !bytes) return {};
  return std::string(reinterpret_cast<const char*>(bytes), size_t(length));
}


}  // namespace

bool TransferableFieldType(uint8_t type) {
  switch (type) {
    case kFieldAlpha: case kFieldReal: case kFieldText: case kFieldDate: case kFieldBoolean:
    case kFieldInteger: case kFieldLong: case kFieldTime: case kFieldLong8: case kFieldBlob: case 24:
      return true;
    default:
      return false;
  }
}

uint8_t IE_Item::FieldType() const {
  if (!field) return 0;
  const TbHandle d = DescriptorOf(table);
  return d ? ::FieldType(d, field) : 0;
}

int16_t IE_Item::AlphaLength() const {
  const uint8_t type = FieldType();
  if (type != kFieldAlpha && type != 24) return 0;
  return FieldWord(DescriptorOf(table), field, kFieldEntryAlphaLength);
}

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

void IE_Field::SetItem(const IE_Item* bound, bool) {
  item = bound ? std::make_unique<IE_Item>(*bound) : nullptr;
  if (item && item->field) kind = item->FieldType();
}

void IE_Field::ResetValues() {}

void IE_Field::SetFromText(const std::string&, int32_t, bool) {}

void IE_Field::SetFromHandle(const std::string&, int32_t, bool) {}

void IE_Field::FetchValue(int32_t) {}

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

void IE_Field::DisposeBlock() {
  for (LangValue& v : block) DisposeValueContents(v);
  block.clear();
  count = 0;
}

LangValue& IE_Field::Slot(int32_t n) {
  if (size_t(n) >= block.size()) block.resize(size_t(n) + 1);
  if (n >= count) count = n + 1;
  DisposeValueContents(block[size_t(n)]);
  return block[size_t(n)];
}

const LangValue* IE_Field::Element(int32_t n) const {
  return n >= 0 && n < count && size_t(n) < block.size() ? &block[size_t(n)] : nullptr;
}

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
  const LangValue* v = Element(n);
  if (!v || v->tag == kLangUndefined) return {};
  unsigned char text[256] = {0};
  // Most columns have no format: theirs is not made for every value.
  unsigned char formatText[256];
  formatText[0] = 0;
  if (!format.empty()) {
    std::memset(formatText, 0, sizeof formatText);
    ToPascal(format, formatText);
  }
  switch (plain ? uint8_t(kFieldAlpha) : kind) {
    case kFieldAlpha: case 24: case kFieldText: {
      if (v->tag == kLangReal || v->tag == kLangLong || v->tag == kLangInteger || v->tag == kLangDate ||
          v->tag == kLangBoolean || v->tag == kLangTime)
        break;  // a plain text of another kind is made below
      std::string s = TextOf(*v);
      if (!plain && kind != kFieldText && !format.empty() && s.size() <= 80) {
        ToPascal(s, text);
        FormatAlphaText(text, formatText);
        s = FromPascal(text);
      }
      return s;
    }
    default:
      break;
  }
  switch (v->tag) {
    case kLangReal: {
      RealToText(v->real, text, false);
      if (!plain && !format.empty()) FormatNumberText(text, formatText);
      return FromPascal(text);
    }
    case kLangInteger: case kLangLong: {
      std::string digits = std::to_string(v->tag == kLangInteger ? int32_t(v->integer) : v->longValue);
      if (plain || format.empty()) return digits;
      ToPascal(digits, text);
      if (!plain && !format.empty()) FormatNumberText(text, formatText);
      return FromPascal(text);
    }
    case kLangLong8:
      return std::to_string(v->long8);
    case kLangDate: {
      const DateRec d{v->date.day, v->date.month, v->date.year};
      if (IsEmptyDate(d)) return {};
      FormatDate(d, text, style);
      return FromPascal(text);
    }
    case kLangTime:
      FormatTime(v->longValue, text, style);
      return FromPascal(text);
    case kLangBoolean: {
      const size_t semicolon = format.find(';');
      if (!plain && semicolon != std::string::npos) return v->boolean ? format.substr(0, semicolon) : format.substr(semicolon + 1);
      return v->boolean ? kTrueText : kFalseText;
    }
    default:
      return TextOf(*v);
  }
}

bool IE_Field::IsTrueText(const std::string& text) const {
  if (!item || item->FieldType() != kFieldBoolean) return false;
  const std::string truth = format.empty() ? std::string(kTrueText) : format.substr(0, format.find(';'));
  return text == truth;
}

void IE_StreamField::SetItem(const IE_Item* bound, bool reset) {
  item = bound ? std::make_unique<IE_Item>(*bound) : nullptr;
  if (reset) DisposeBlock();
}

void IE_StreamField::SetFromText(const std::string& text, int32_t n, bool previewing) {
  if (!item || n < 0 || n >= kMostBlockValues) return;
  const uint8_t type = previewing ? uint8_t(kFieldAlpha) : (item->field ? item->FieldType() : kind);
  LangValue& v = Slot(n);
  unsigned char pascal[256] = {0};
  ToPascal(text, pascal);
  switch (type) {
    case kFieldReal: case kFieldInteger: case kFieldLong: case kFieldLong8: {
      // A comma or a point is the decimal separator when it is the last character before the
      // final digits, so that 3,5 and 3.5 both read as three and a half.
      std::string number = text;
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
        v.integer = int16_t(std::clamp(real, -32768.0, 32767.0));
      } else if (type == kFieldLong) {
        v.tag = kLangLong;
        v.longValue = int32_t(std::clamp(real, -2147483648.0, 2147483647.0));
      } else {
        v.tag = kLangLong8;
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

void IE_StreamField::SetFromHandle(const std::string& text, int32_t n, bool) {
  if (!item || n < 0 || n >= kMostBlockValues || (kind != kFieldAlpha && kind != kFieldText)) return;
  Slot(n) = TextValue(text);
}

IE_BaseField::IE_BaseField(const IE_Item& bound) : IE_Field(0, "") {
  SetItem(&bound, false);
  width = DefaultWidth();
}

void IE_CritField::FetchValue(int32_t n) {
  if (!item || n < 0 || n >= kMostBlockValues) return;
  kind = item->FieldType();
  LangValue& v = Slot(n);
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
