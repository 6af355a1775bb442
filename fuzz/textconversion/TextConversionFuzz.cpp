// TextConversionFuzz: text from outside converted between the system's character sets (Macintosh,
// ANSI, UTF-16, UTF-8) by every route: the strings' conversion into a scratch buffer and into a
// fixed destination, the strict UTF-8 coder, the 8-bit tables between ANSI and Macintosh, strings
// filled in one set and read out in another, and the porting layer's native texts. The locale
// decides the route between ANSI and Macintosh (a table, the way through UTF-16, or none), so each
// input names one of three. An input is the source set, the target set, the destination's
// capacity, the locale, then the text. Destinations are exactly as large as they are said to be.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/values/AnsiMacConversion.h"
#include "toolbox/values/IntlServices.h"
#include "toolbox/values/StringConversion.h"
#include "toolbox/values/Utf8Conversion.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr size_t kHeadSize = 4;
// A locale with a direct table, one converted through UTF-16 and a double-byte one.
constexpr int32_t kLocales[] = {0x0409, 0x0809, 0x0411};
VIntlMgr* gManagers[std::size(kLocales)] = {};

int32_t UnitSize(int32_t charSet) { return charSet == kCharSetUnicode ? 2 : 1; }

void ConvertBetweenSets(const uint8_t* text, size_t size, int32_t from, int32_t to, int32_t capacity,
                        VIntlMgr* manager) {
  const int32_t count = int32_t(size) / UnitSize(from);
  {
    ConvertedText out;
    ConvertChars(text, count, from, to, manager, out);
  }
  std::vector<uint8_t> destination(size_t(capacity) * size_t(UnitSize(to)));
  ConvertInto(text, count, from, to, manager, destination.data(), capacity);

  VText uni;
  VMacText mac;
  VAnsiText ansi;
  VString* kinds[] = {&mac, &ansi, &uni, &uni};
  VString& filled = *kinds[from];
  filled.FromChars(text, 0, count, from, manager);
  for (VString* kind : kinds) {
    if (kind != &filled) kind->AssignString(filled);
    std::vector<char> cText(size_t(capacity) + 1);
    kind->ToCString(cText.data(), int32_t(cText.size()), to == kCharSetUnicode ? kCharSetUtf8 : to, manager);
    std::vector<char16_t> units(static_cast<size_t>(capacity));
    kind->ToUniChars(units.data(), capacity, manager);
    unsigned char pText[256];
    kind->ToPString(pText, 255, kCharSetAnsi);
  }
}

void ConvertUtf(const uint8_t* text, size_t size, int32_t capacity) {
  std::vector<char16_t> units(static_cast<size_t>(capacity));
  int32_t read = 0;
  int32_t written = 0;
  Utf8ToUtf16(text, int32_t(size), &read, units.data(), capacity, &written);
  std::vector<char16_t> source(size / 2);
  if (!source.empty()) std::memcpy(source.data(), text, source.size() * 2);
  std::vector<uint8_t> bytes(static_cast<size_t>(capacity));
  Utf16ToUtf8(source.data(), int32_t(source.size()), &read, bytes.data(), capacity, &written);
}

void ConvertAnsiMac(const uint8_t* text, size_t size, int32_t capacity) {
  std::vector<uint8_t> out(static_cast<size_t>(capacity));
  for (auto convert : {AnsiToMac, MacToAnsi}) {
    const uint8_t* source = text;
    uint8_t* destination = out.data();
    convert(&source, &destination, out.data() + out.size(), int32_t(size));
  }
}

void ConvertNative(const uint8_t* text, size_t size, int32_t capacity) {
  std::vector<unsigned char> pascal(1 + std::min<size_t>(size, 255));
  pascal[0] = uint8_t(pascal.size() - 1);
  std::memcpy(pascal.data() + 1, text, pascal.size() - 1);
  std::vector<char> native(static_cast<size_t>(capacity) + 1);
  TbTextToNativeEx(pascal.data(), native.data(), int32_t(native.size()));
  const std::string utf8(reinterpret_cast<const char*>(text), size);
  unsigned char mac[256];
  TbTextToNative(std::string(utf8.c_str()).c_str(), mac);
  TbUtf16ToUtf8(TbUtf8ToUtf16(utf8));
  TbUtf8ToMacRomanApproximately(utf8);
  std::vector<unsigned char> upper(text, text + size);
  TbUpperString(upper.data(), int32_t(upper.size()), (size & 1) != 0);
}

}  // namespace

void FuzzStartUp() {
  StartSystemForFuzzing();
  for (size_t i = 0; i < std::size(kLocales); ++i) gManagers[i] = GetIntlManager(kLocales[i]);
}

std::vector<FuzzSeed> FuzzSeeds() {
  const std::string mac = "caf\x8E na\x96ve \xA5 \xDB \xAD";
  const std::string ansi = "caf\xE9 na\xEFve \x80 \xA9";
  const std::string utf8 = "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xED\xA0\x80";
  const std::u16string utf16 = u"caf\u00E9 \u20AC \U0001F600";
  std::string utf16Bytes(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
  utf16Bytes += std::string("\x00\xD8", 2);  // a lone high surrogate
  auto seed = [](const char* name, int32_t from, int32_t to, uint8_t capacity, uint8_t locale, const std::string& text) {
    FuzzSeed s{name, {uint8_t(from), uint8_t(to), capacity, locale}};
    s.bytes.insert(s.bytes.end(), text.begin(), text.end());
    return s;
  };
  return {seed("mac-to-ansi", kCharSetMac, kCharSetAnsi, 40, 1, mac),
          seed("ansi-to-mac", kCharSetAnsi, kCharSetMac, 40, 0, ansi),
          seed("utf8-to-utf16", kCharSetUtf8, kCharSetUnicode, 8, 0, utf8),
          seed("utf16-to-mac", kCharSetUnicode, kCharSetMac, 40, 2, utf16Bytes),
          seed("mac-to-utf8", kCharSetMac, kCharSetUtf8, 5, 1, mac)};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size < kHeadSize || size > size_t(INT32_MAX)) return;
  const int32_t from = data[0] & 3;
  const int32_t to = data[1] & 3;
  const int32_t capacity = data[2];
  VIntlMgr* manager = gManagers[data[3] % std::size(kLocales)];
  data += kHeadSize;
  size -= kHeadSize;
  VIntlMgr* saved = gCurrentIntlMgr;
  gCurrentIntlMgr = manager;
  ConvertBetweenSets(data, size, from, to, capacity, manager);
  ConvertUtf(data, size, capacity);
  ConvertAnsiMac(data, size, capacity);
  ConvertNative(data, size, capacity);
  gCurrentIntlMgr = saved;
}
