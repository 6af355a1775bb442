// The manager is asked for at each conversion: the international root keeps every manager it made
// for the whole run, so the look-up is a map search, and an object keeps no reference to release.
#include "forms/runtime/ObjectTextLanguage.h"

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
  std::vector<char> bytes(size_t(text.GetLength()) * 2 + 1, '\0');
  text.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetMac, manager.get());
  std::string out(bytes.data());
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
