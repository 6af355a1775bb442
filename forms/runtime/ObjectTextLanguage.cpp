// The manager is asked for at each conversion: the international root keeps every manager it made
// for the whole run, so the look-up is a map search, and an object keeps no reference to release.
#include "forms/runtime/ObjectTextLanguage.h"

#include <algorithm>
#include <vector>

#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"

namespace {

// The manager of the language, retained while it lives; none for the program's own set.
class LanguageManager {
 public:
  explicit LanguageManager(int32_t languageId) : fManager(languageId != 0 ? GetIntlManager(languageId) : nullptr) {}
  ~LanguageManager() {
    if (fManager) fManager->Release();
  }
  LanguageManager(const LanguageManager&) = delete;
  LanguageManager& operator=(const LanguageManager&) = delete;
  VIntlMgr* get() const { return fManager; }

 private:
  VIntlMgr* fManager;
};

}  // namespace

void ObjectTextToString(int32_t languageId, const std::string& text, VString& out) {
  const LanguageManager manager(languageId);
  out.FromChars(text.data(), 0, int32_t(text.size()), kCharSetMac, manager.get());
}

std::string ObjectTextFromString(int32_t languageId, const VString& text, size_t longest) {
  const LanguageManager manager(languageId);
  // A character takes two bytes at most in the sets the managers convert to.
  std::string out(size_t(text.GetLength()) * 2, '\0');
  if (!manager.get()) {
    out.resize(size_t(std::max(text.ToBuffer(out.data(), int32_t(out.size()), kCharSetMac), 0)));
  } else {
    std::vector<char16_t> units(size_t(text.GetLength()) + 1);
    const int32_t count = text.ToUniChars(units.data(), int32_t(units.size()));
    const char16_t* from = units.data();
    auto* begin = reinterpret_cast<uint8_t*>(out.data());
    uint8_t* to = begin;
    manager.get()->UniToMac(&from, &to, begin + out.size(), count);
    out.resize(size_t(to - begin));
    // A character the language's set does not have comes out as 0: it stays a question mark, and the
    // text after it is kept.
    std::replace(out.begin(), out.end(), '\0', '?');
  }
  if (out.size() > longest) out.resize(longest);
  return out;
}

std::string ObjectTypedCharacter(int32_t languageId, uint8_t character) {
  if (languageId == 0 || character < 0x80) return std::string(1, char(character));
  const char typed[2] = {char(character), 0};
  VText unit;
  unit.FromCString(typed, kCharSetMac);
  if (unit.GetLength() != 1) return std::string();
  return ObjectTextFromString(languageId, unit, 2);
}
