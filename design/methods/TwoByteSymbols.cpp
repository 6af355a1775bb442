#include "design/methods/TwoByteSymbols.h"

#include <algorithm>

#include "design/methods/MethodTexts.h"
#include "platform/porting/TbScript.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/values/IntlServices.h"

namespace {

constexpr int16_t kTwoByteSymbolCount = 46;

// Items 1 to 46: the roles of the symbols, in the order of the list; items 40 to 46 the operators
// of list 404's first seven items.
constexpr const char* kSpellings[kTwoByteSymbolCount] = {
    ";",  "[",    "]",    "!",    "\"",   "'",    "(",  ")",  "{",  "}",  "`",  "$",  "",   "\xA4", ":=", "+",
    "-",  "*",    "/",    "^",    "<",    ">",    "=",  "\xB1", "#", "&",  "|",  "<=", ">=", "*+",   "*/", "",
    "\xB2", "\xB3", "\\", "%",    "\xA0", "\xD4", "\xD7", "^|", "~",  ">>", "<<", "?+", "?-", "??"};

int16_t CurrentScript() { return gCurrentIntlMgr ? gCurrentIntlMgr->GetScriptCode() : int16_t(kTbRomanScript); }

}  // namespace

bool TwoByteScript() { return DoubleByteSystem != 0; }

int32_t CharacterBytes(const uint8_t* text, const uint8_t* end) {
  if (end - text < 2) return 1;
  const char* c = reinterpret_cast<const char*>(text);
  return TbCharacterByteType(c, 0, CurrentScript()) == kTbFirstByte ? 2 : 1;
}

int32_t UnicodeToMacBytes(char16_t c, uint8_t out[2]) {
  out[0] = UnicodeToMac(c);
  if (!TwoByteScript() || c < 0x80) return 1;
  const char16_t* from = &c;
  uint8_t* to = out;
  if (!Installed<IntlServices>().fromUnicode(gCurrentIntlMgr, 0, &from, &to, out + 2, 1) || to == out) {
    out[0] = '?';
    return 1;
  }
  return int32_t(to - out);
}

std::u16string MacBytesToUnicode(const uint8_t* bytes, int32_t length) {
  std::u16string units;
  for (int32_t i = 0; i < length;) {
    const int32_t n = TwoByteScript() ? CharacterBytes(bytes + i, bytes + length) : 1;
    char16_t unit = u'?';
    if (n == 1) {
      unit = MacToUnicode(bytes[i]);
    } else {
      const uint8_t* from = bytes + i;
      char16_t* to = &unit;
      Installed<IntlServices>().toUnicode(gCurrentIntlMgr, 0, &from, &to, &unit + 1, n);
    }
    units.push_back(unit);
    i += n;
  }
  return units;
}

SymbolIndex::SymbolIndex() {
  for (int16_t item = 1; item <= kTwoByteSymbolCount; ++item) {
    unsigned char text[256];
    LanguageSymbol(item, text);
    if (text[0] > 0) fItems.emplace_back(std::string(reinterpret_cast<const char*>(text + 1), text[0]), item);
  }
  // Equal texts keep the first item.
  std::stable_sort(fItems.begin(), fItems.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

int16_t SymbolIndex::Find(const uint8_t* bytes, int32_t length) const {
  const std::string key(reinterpret_cast<const char*>(bytes), size_t(std::max(length, 0)));
  auto at = std::lower_bound(fItems.begin(), fItems.end(), key, [](const auto& e, const std::string& k) { return e.first < k; });
  return at != fItems.end() && at->first == key ? at->second : 0;
}

const char* SymbolSpelling(int16_t item) { return item >= 1 && item <= kTwoByteSymbolCount ? kSpellings[item - 1] : ""; }
