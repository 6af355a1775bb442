// The by-name array operations read the variable as a shallow copy (its handles stay the table's), change
// the copy in place and store it back, so an array's block is never held twice. Resources and texts that
// fills read are outside input: every length is bounded by what their block holds.
#include "toolbox/dialogs/DialogArrays.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/DialogVariables.h"

namespace {

constexpr TbTypeCode kPictureType = TbFourCC("PICT");
constexpr int32_t kElementLimit = 255;  // the characters an element filled from a text holds
constexpr uint8_t kReturn = 13;
constexpr uint8_t kTab = 9;
constexpr uint8_t kFirstPrintable = 32;
// A 'MENU' resource: id, width, height, definition id, filler, enable flags, then the title and the
// items, each a length-prefixed text and four bytes (icon, key, mark, style), ended by an empty text.
constexpr int32_t kMenuHeadSize = 14;
constexpr int32_t kMenuItemTail = 4;

// Runs the change on the variable's value inside the dialog's scope and stores the value back.
template <typename Change>
void ChangeVariable(DialogContext* context, const char* name, Change change) {
  InDialogScope(context, name, [&](const unsigned char* pascal) {
    LangValue value;
    ReadScopeVariable(pascal, value);
    if (change(value)) StoreScopeVariable(pascal, value);
  });
}

void NewArray(DialogContext* context, const char* name, uint8_t type, int16_t width) {
  ChangeVariable(context, name, [&](LangValue& value) { return InitArrayOfType(value, type, width); });
}

// Append or replace, by the rule every by-name element set shares; lowest is the first element a number
// replaces (the call-back's number, picture, date and Boolean sets reach the zero element).
template <typename Append, typename Replace>
bool SetElement(DialogContext* context, const char* name, int32_t index, bool (*accepts)(uint8_t), Append append,
                Replace replace, int32_t lowest = 1) {
  bool done = false;
  ChangeVariable(context, name, [&](LangValue& value) {
    if (!accepts(value.tag)) return false;
    if (index < lowest || index > value.array.count) done = append(value);
    else {
      replace(value);
      done = true;
    }
    return true;
  });
  return done;
}

bool TextKind(uint8_t tag) { return tag == kLangTextArray || tag == kLangStringArray; }
bool NumberKind(uint8_t tag) { return tag == kLangRealArray || tag == kLangIntegerArray || tag == kLangLongArray; }
bool PictureKind(uint8_t tag) { return tag == kLangPictureArray; }
bool DateKind(uint8_t tag) { return tag == kLangDateArray; }
bool BooleanKind(uint8_t tag) { return tag == kLangBooleanArray; }

// The variable replaced by a new text array of the texts.
void StoreTextArray(DialogContext* context, const char* name, const std::vector<std::string>& texts) {
  ChangeVariable(context, name, [&](LangValue& value) {
    if (!InitTextArray(value)) return false;
    for (const std::string& text : texts) {
      unsigned char pascal[256];
      pascal[0] = uint8_t(std::min<size_t>(text.size(), kElementLimit));
      std::memcpy(pascal + 1, text.data(), pascal[0]);
      if (!AppendTextToArray(value, pascal)) break;
    }
    return true;
  });
}

std::vector<std::string> StringListTexts(int16_t number) {
  std::vector<std::string> texts;
  for (int16_t index = 1; index < INT16_MAX; ++index) {
    unsigned char text[256];
    TbGetIndString(text, number, index);
    if (text[0] == 0) break;
    texts.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  return texts;
}

std::vector<std::string> MenuResourceTexts(TbHandle resource) {
  std::vector<std::string> texts;
  const int32_t size = TbGetHandleSize(resource);
  const uint8_t* data = reinterpret_cast<const uint8_t*>(*resource);
  if (size <= kMenuHeadSize) return texts;
  int32_t at = kMenuHeadSize + 1 + data[kMenuHeadSize];  // past the title
  while (at < size && data[at] != 0) {
    const int32_t length = data[at];
    if (at + 1 + length > size) break;
    texts.emplace_back(reinterpret_cast<const char*>(data + at + 1), size_t(length));
    at += 1 + length + kMenuItemTail;
  }
  return texts;
}

// None when neither the menu bar nor the resources hold that menu.
std::optional<std::vector<std::string>> MenuTexts(int16_t number) {
  std::vector<std::string> texts;
  if (TbMenuHandle menu = TbGetMenuHandle(number)) {
    const int16_t count = TbCountMenuItems(menu);
    for (int16_t item = 1; item <= count; ++item) {
      unsigned char text[256];
      TbGetMenuItemText(menu, item, text);
      texts.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    return texts;
  }
  TbHandle resource = TbGetResource(kTbTypeMenu, number);
  if (!resource) return std::nullopt;
  texts = MenuResourceTexts(resource);
  TbReleaseResource(resource);
  return texts;
}

// A 16-bit count (host order once loaded), then zero-ended items; each element keeps an item's bytes
// but the last one before its zero. None without the resource.
std::optional<std::vector<std::string>> TextListTexts(int16_t number) {
  std::vector<std::string> texts;
  TbHandle resource = TbGetResource(kTextListType, number);
  if (!resource) return std::nullopt;
  const int32_t size = TbGetHandleSize(resource);
  const char* data = *resource;
  int16_t count = 0;
  if (size >= 2) std::memcpy(&count, data, 2);
  int32_t at = 2;
  for (int16_t n = 0; n < count && at < size; ++n) {
    const void* zero = std::memchr(data + at, 0, size_t(size - at));
    if (!zero) break;
    const int32_t length = int32_t(static_cast<const char*>(zero) - (data + at));
    texts.emplace_back(data + at, size_t(std::max(length - 1, 0)));
    at += length + 1;
  }
  TbReleaseResource(resource);
  return texts;
}

// The lines of a text: each ends at a return; characters below 32 between lines are skipped.
std::vector<std::string> Lines(const uint8_t* chars, int32_t length) {
  std::vector<std::string> lines;
  int32_t at = 0;
  for (;;) {
    while (at < length && chars[at] < kFirstPrintable) ++at;
    if (at >= length) break;
    const int32_t start = at;
    while (at < length && chars[at] != kReturn) ++at;
    lines.emplace_back(reinterpret_cast<const char*>(chars + start), size_t(at - start));
  }
  return lines;
}

// The columns of a line: each ends at a tab or a character below 32.
std::vector<std::string> Columns(const std::string& line) {
  std::vector<std::string> columns(1);
  for (const char c : line) {
    if (uint8_t(c) == kTab) columns.emplace_back();
    else if (uint8_t(c) < kFirstPrintable) break;
    else columns.back() += c;
  }
  return columns;
}

std::string Cut(std::string text) {
  if (text.size() > kElementLimit) text.resize(kElementLimit);
  return text;
}

std::vector<std::string> SplitText(const uint8_t* chars, int32_t length, int16_t mode) {
  const std::vector<std::string> lines = Lines(chars, length);
  std::vector<std::string> texts;
  switch (mode) {
    case kFillByLines:
      for (const std::string& line : lines) texts.push_back(Cut(line));
      break;
    case kFillFirstColumn:
      for (const std::string& line : lines) texts.push_back(Cut(line.substr(0, line.find(char(kTab)))));
      break;
    case kFillColumns: {
      if (lines.empty()) break;
      const size_t columns = size_t(std::count(lines[0].begin(), lines[0].end(), char(kTab))) + 1;
      texts.assign(columns, std::string());
      for (size_t l = 0; l < lines.size(); ++l) {
        const std::vector<std::string> cells = Columns(lines[l]);
        // Each line's field is followed by a tab, the last one too.
        for (size_t c = 0; c < columns; ++c) {
          if (c < cells.size()) texts[c] += cells[c];
          texts[c] += char(kTab);
        }
      }
      for (std::string& text : texts) text = Cut(text);
      break;
    }
    case kFillFirstLineColumns:
      if (!lines.empty())
        for (const std::string& cell : Columns(lines[0])) texts.push_back(Cut(cell));
      break;
    default: break;
  }
  return texts;
}

}  // namespace

void NewDialogStringArray(DialogContext* context, const char* name, int16_t width) {
  NewArray(context, name, kLangStringArray, width);
}
void NewDialogTextArray(DialogContext* context, const char* name) { NewArray(context, name, kLangTextArray, 0); }
void NewDialogLongArray(DialogContext* context, const char* name) { NewArray(context, name, kLangLongArray, 0); }
void NewDialogRealArray(DialogContext* context, const char* name) { NewArray(context, name, kLangRealArray, 0); }
void NewDialogPictureArray(DialogContext* context, const char* name) {
  NewArray(context, name, kLangPictureArray, 0);
}
void NewDialogDateArray(DialogContext* context, const char* name) { NewArray(context, name, kLangDateArray, 0); }
void NewDialogBooleanArray(DialogContext* context, const char* name) {
  NewArray(context, name, kLangBooleanArray, 0);
}

bool SetDialogArrayElementText(DialogContext* context, const char* name, int32_t index, const unsigned char* text) {
  return SetElement(
      context, name, index, TextKind, [&](LangValue& v) { return AppendTextToArray(v, text); },
      [&](LangValue& v) { SetArrayElementText(v, index, text); });
}

bool SetDialogArrayElementTextFromZero(DialogContext* context, const char* name, int32_t index,
                                       const unsigned char* text) {
  return SetElement(
      context, name, index, TextKind, [&](LangValue& v) { return AppendTextToArray(v, text); },
      [&](LangValue& v) { SetArrayElementText(v, index, text); }, 0);
}

bool SetDialogArrayElementLongText(DialogContext* context, const char* name, int32_t index, TbHandle text) {
  return SetElement(
      context, name, index, TextKind, [&](LangValue& v) { return AppendTextHandleToArray(v, text); },
      [&](LangValue& v) { SetArrayElementTextHandle(v, index, text); });
}

bool SetDialogArrayElementNumber(DialogContext* context, const char* name, int32_t index, int32_t number) {
  return SetElement(
      context, name, index, NumberKind, [&](LangValue& v) { return AppendNumberToArray(v, number); },
      [&](LangValue& v) { SetArrayElementLong(v, index, number); });
}

bool SetDialogArrayElementReal(DialogContext* context, const char* name, int32_t index, double number) {
  return SetElement(
      context, name, index, NumberKind, [&](LangValue& v) { return AppendRealToArray(v, number); },
      [&](LangValue& v) { SetArrayElementReal(v, index, number); });
}

bool SetDialogArrayElementPicture(DialogContext* context, const char* name, int32_t index, TbHandle picture) {
  return SetElement(
      context, name, index, PictureKind, [&](LangValue& v) { return AppendPictureToArray(v, picture); },
      [&](LangValue& v) { SetPictureArrayElement(v, index, picture); });
}

bool SetDialogArrayElementDate(DialogContext* context, const char* name, int32_t index,
                               const LangDatePayload& date) {
  return SetElement(
      context, name, index, DateKind, [&](LangValue& v) { return AppendDateToArray(v, date); },
      [&](LangValue& v) { SetArrayElementDate(v, index, date); });
}

bool SetDialogArrayElementBoolean(DialogContext* context, const char* name, int32_t index, bool on) {
  return SetElement(
      context, name, index, BooleanKind, [&](LangValue& v) { return AppendBooleanToArray(v, on); },
      [&](LangValue& v) { SetArrayElementBoolean(v, index, on); });
}

bool SetDialogArrayElementFromZero(DialogContext* context, const char* name, int32_t index, double number) {
  return SetElement(
      context, name, index, NumberKind, [&](LangValue& v) { return AppendRealToArray(v, number); },
      [&](LangValue& v) { SetArrayElementReal(v, index, number); }, 0);
}

bool SetDialogArrayElementFromZero(DialogContext* context, const char* name, int32_t index, TbHandle picture) {
  return SetElement(
      context, name, index, PictureKind, [&](LangValue& v) { return AppendPictureToArray(v, picture); },
      [&](LangValue& v) { SetPictureArrayElement(v, index, picture); }, 0);
}

bool SetDialogArrayElementFromZero(DialogContext* context, const char* name, int32_t index,
                                   const LangDatePayload& date) {
  return SetElement(
      context, name, index, DateKind, [&](LangValue& v) { return AppendDateToArray(v, date); },
      [&](LangValue& v) { SetArrayElementDate(v, index, date); }, 0);
}

bool SetDialogArrayElementFromZero(DialogContext* context, const char* name, int32_t index, bool on) {
  return SetElement(
      context, name, index, BooleanKind, [&](LangValue& v) { return AppendBooleanToArray(v, on); },
      [&](LangValue& v) { SetArrayElementBoolean(v, index, on); }, 0);
}

void AppendDialogPictures(DialogContext* context, const char* name, int16_t count, const int16_t* numbers) {
  ChangeVariable(context, name, [&](LangValue& value) {
    if (value.tag != kLangPictureArray) return false;
    for (int16_t n = 0; n < count && numbers; ++n) {
      TbHandle picture = TbGetResource(kPictureType, numbers[n]);
      if (!picture) continue;
      AppendPictureToArray(value, picture);
      TbReleaseResource(picture);
    }
    return true;
  });
}

void DeleteDialogArrayElements(DialogContext* context, const char* name, int32_t first, int32_t count) {
  ChangeVariable(context, name, [&](LangValue& value) {
    if (GetArraySize(value) == -1) return false;
    DeleteArrayElements(value, first, count);
    return true;
  });
}

void SortDialogArray(DialogContext* context, const char* name, bool ascending) {
  ChangeVariable(context, name, [&](LangValue& value) {
    if (!IsLangArrayType(value.tag) || !Installed<DialogFormServices>().sortArray) return false;
    Installed<DialogFormServices>().sortArray(&value, ascending);
    return true;
  });
}

int32_t GetDialogArraySize(DialogContext* context, const char* name) {
  LangValue value;
  GetDialogVariableValue(context, name, &value);
  return GetArraySize(value);
}

int32_t GetDialogArraySelection(DialogContext* context, const char* name) {
  int32_t current = -1;
  InDialogScope(context, name, [&](const unsigned char* pascal) {
    LangValue value;
    ReadScopeVariable(pascal, value);
    if (value.array.count >= 0) current = value.array.current;
  });
  return current;
}

void SetDialogArraySelection(DialogContext* context, const char* name, int32_t element) {
  ChangeVariable(context, name, [element](LangValue& value) {
    if (element < 0 || element > value.array.count) return false;
    value.array.current = int16_t(element);
    return true;
  });
}

void FillDialogArrayFromResource(DialogContext* context, const char* name, TbTypeCode kind, int16_t number) {
  // A missing menu or text list leaves the variable as it was; a string list is read up to its first
  // empty string, which a missing one gives at once.
  std::optional<std::vector<std::string>> texts;
  if (kind == kTbTypeStringList) texts = StringListTexts(number);
  else if (kind == kTbTypeMenu) texts = MenuTexts(number);
  else if (kind == kTextListType) texts = TextListTexts(number);
  if (texts) StoreTextArray(context, name, *texts);
}

void FillDialogArrayWithResourceNames(DialogContext* context, const char* name, TbTypeCode type) {
  std::vector<std::string> names;
  const int16_t count = TbCountResources(type);
  // Only the names are wanted: the resources' data stays unread.
  TbSetResLoad(false);
  for (int16_t index = 1; index <= count; ++index) {
    TbHandle resource = TbGetIndResource(type, index);
    if (!resource) continue;
    int16_t id = 0;
    TbTypeCode found = 0;
    unsigned char resourceName[256] = {0};
    TbGetResInfo(resource, &id, &found, resourceName);
    if (resourceName[0]) names.emplace_back(reinterpret_cast<const char*>(resourceName + 1), resourceName[0]);
  }
  TbSetResLoad(true);
  StoreTextArray(context, name, names);
}

void FillDialogArrayWithTexts(DialogContext* context, const char* name, const std::vector<std::string>& texts) {
  StoreTextArray(context, name, texts);
}

void FillDialogArrayFromText(DialogContext* context, const char* name, TbHandle text, int16_t mode) {
  std::vector<std::string> texts;
  if (text && *text) texts = SplitText(reinterpret_cast<const uint8_t*>(*text), TbGetHandleSize(text), mode);
  StoreTextArray(context, name, texts);
}
