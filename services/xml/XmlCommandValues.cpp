/*
 * Converts command parameters to byte strings and strings back into the caller's variables.
 * Reading goes through ParamToText, which hands plain values to TextOfValue and copies a BLOB's
 * bytes; ParamToBoolean falls back on the same path. Writing switches on the parameter's declared
 * kind, so the caller's type decides the conversion. Short texts cross to the runtime as Pascal
 * strings, a length byte followed by at most 255 characters.
 */
#include "services/xml/XmlCommandValues.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "language/commands/CommandSupport.h"
#include "language/commands/DocumentPaths.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/RealTextConversion.h"
#include "language/core/ValueTexts.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr size_t kMostVariableText = 32000;

// Tries the value's own text first, then formats by tag; a tag not listed gets a last try through
// GetValueText255, and gives an empty text if that fails too.
std::string TextOfValue(const LangValue& value) {
  const uint8_t* text = nullptr;
  int32_t length = 0;
  if (LangValueText(value, &text, &length)) return length > 0 ? std::string(reinterpret_cast<const char*>(text), size_t(length)) : std::string();
  unsigned char shown[256];
  switch (value.tag) {
    case kLangBoolean: return value.boolean ? "true" : "false";
    case kLangLong: return std::to_string(value.longValue);
    case kLangInteger: return std::to_string(value.integer);
    case kLangReal:
      RealToText(value.real, shown, true);
      // Byte 0 holds the length, so the characters start at shown + 1.
      return std::string(reinterpret_cast<char*>(shown + 1), shown[0]);
    default: break;
  }
  if (GetValueText255(value, shown)) return std::string(reinterpret_cast<char*>(shown + 1), shown[0]);
  return {};
}

}  // namespace

// A parameter the caller did not pass reads as empty. The order matters: a directly available
// value wins, then a BLOB, and last whatever GetParameterBlob left in value.
std::string ParamToText(CommandCall& call, int16_t n) {
  if (n > call.paramCount) return {};
  if (const LangValue* v = ParamValueAt(call, n)) return TextOfValue(*v);
  LangValue value;
  if (TbHandle blob = GetParameterBlob(call, n, value)) return std::string(*blob, size_t(TbGetHandleSize(blob)));
  return TextOfValue(value);
}

std::string ParamPathToNative(const std::string& text, bool* exists) {
  std::string native;
  if (text.find('/') != std::string::npos) {
    native = TbMacRomanToUtf8(text);
  } else {
    unsigned char pascal[256];
    pascal[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(pascal + 1, text.data(), pascal[0]);
    native = NativePathOfText(pascal);
  }
  if (exists) {
    // Only a regular file counts as existing: a directory gives false.
    struct stat info {};
    *exists = !native.empty() && ::stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  }
  return native;
}

// A non-Boolean counts by its exact text: the number 1 becomes "1" and is true, while 2 or "True"
// is false.
bool ParamToBoolean(CommandCall& call, int16_t n) {
  const LangValue* v = n <= call.paramCount ? ParamValueAt(call, n) : nullptr;
  if (v && v->tag == kLangBoolean) return v->boolean != 0;
  const std::string text = ParamToText(call, n);
  return text == "true" || text == "1";
}

void StoreTextInParam(CommandCall& call, int16_t n, const std::string& text) {
  if (n > call.paramCount) return;
  switch (GetParameterKind(call, n)) {
    // strtod and strtol stop at the first character that does not fit: "12abc" stores 12, and
    // "abc" stores 0.
    case kLangReal: SetVariableParamReal(call, n, std::strtod(text.c_str(), nullptr)); return;
    case kLangLong:
    case kLangInteger: SetVariableParamLong(call, n, int32_t(std::strtol(text.c_str(), nullptr, 10))); return;
    case kLangBoolean: SetVariableParamBoolean(call, n, text == "true" || text == "1"); return;
    case kLangBlob: {
      TbHandle h = NewMemHandleQuiet(int32_t(text.size()));
      if (!h) return;
      // The handle is sized to the whole text, so a BLOB is not cut at kMostVariableText.
      if (!text.empty()) std::memcpy(*h, text.data(), text.size());
      SetParameterBlob(call, n, h);
      return;
    }
    default:
      SetVariableParamBytes(call, n, text.data(), int32_t(std::min(text.size(), kMostVariableText)));
      return;
  }
}

void SetResultLanguageText(CommandCall& call, const std::string& text) {
  if (text.empty()) {
    const unsigned char none[1] = {0};
    SetResultText(call, none);
    return;
  }
  TbHandle h = NewMemHandleQuiet(int32_t(std::min(text.size(), kMostVariableText)));
  if (!h) return;
  // Copies by the handle's size, which carries the cut made above.
  std::memcpy(*h, text.data(), size_t(TbGetHandleSize(h)));
  SetResultTextHandle(call, h);
  DisposeMemHandle(h);
}

// The fetch must come first and the store last, as the elements are appended to the fetched array
// in between; each is cut to 255 bytes.
void AppendToTextArray(CommandCall& call, int16_t n, const std::vector<std::string>& texts) {
  FetchTextArrayParameter(call, n);
  for (const std::string& t : texts) {
    unsigned char element[256];
    element[0] = uint8_t(std::min<size_t>(t.size(), 255));
    std::memcpy(element + 1, t.data(), element[0]);
    AppendFetchedTextArrayElement(element);
  }
  StoreTextArrayParameter(call, n);
}

std::string LanguageText(const std::string& utf8) { return TbUtf8ToMacRomanApproximately(utf8); }
