/*
 * Adapts names and texts held in different forms to two shared comparisons. Name calls end in
 * CompareNames while a scoped object keeps the compact-name setting on in the shared language
 * state. Handle calls first trim each length to what the handle really holds, then pass plain
 * pointers to CompareText.
 */
#include "language/core/NameComparisonModes.h"

#include <cstring>

#include "language/core/LanguageCoreState.h"
#include "language/core/LanguageTextCompare.h"
#include "toolbox/system/NameComparison.h"
#include "language/core/NamedVariables.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kMainStringList = 1;
constexpr int16_t kDefaultNameItem = 214;
constexpr int16_t kDefaultNameLimit = 80;

struct CompactModeOn {
  // Initialized before the constructor body sets the mode, so a nested use puts back true and the
  // outermost one puts back what it found.
  bool saved = CurrentLanguageCoreState().settings.compactNameMode;
  CompactModeOn() { CurrentLanguageCoreState().settings.compactNameMode = true; }
  ~CompactModeOn() { CurrentLanguageCoreState().settings.compactNameMode = saved; }
};

// Number of bytes that may be read: length 10 on a 4-byte handle gives 4, and a null handle or a
// length of 0 or less gives 0.
int32_t Usable(TbHandle h, int32_t length) {
  if (!h || length <= 0) return 0;
  int32_t size = TbGetHandleSize(h);
  return length < size ? length : size;
}
}  // namespace

bool CompactNameModeOn() { return CurrentLanguageCoreState().settings.compactNameMode; }

int16_t CompareNamesCompiled(const unsigned char* a, const unsigned char* b) {
  CompactModeOn on;
  return CompareNames(a, b);
}

int16_t CompareNamesCompiledCopies(const unsigned char* a, const unsigned char* b) {
  unsigned char ca[256], cb[256];
  CopyPString(a, ca, 256);
  CopyPString(b, cb, 256);
  return CompareNamesCompiled(ca, cb);
}

int16_t CompareText255Ordered(const unsigned char* a, const unsigned char* b) { return CompareText255(a, b, true); }

int16_t CompareTextHandles(int16_t aLength, TbHandle a, int16_t bLength, TbHandle b) {
  HandleStateSaver lockA(a), lockB(b);
  // Gives an empty text a valid address, so that a null handle is not dereferenced.
  static const uint8_t kNone = 0;
  int32_t la = Usable(a, aLength), lb = Usable(b, bLength);
  return CompareText(la ? reinterpret_cast<const uint8_t*>(*a) : &kNone, lb ? reinterpret_cast<const uint8_t*>(*b) : &kNone,
                     la, lb, true);
}

// Only the handle's length is trimmed; aLength passes unchanged, so characters must hold that many
// bytes.
int16_t CompareTextWithHandle(const uint8_t* characters, TbHandle text, int32_t aLength, int32_t bLength) {
  HandleStateSaver lock(text);
  static const uint8_t kNone = 0;
  int32_t lb = Usable(text, bLength);
  return CompareText(characters, lb ? reinterpret_cast<const uint8_t*>(*text) : &kNone, aLength, lb, true);
}

bool IsDefaultName(const unsigned char* name, bool* flag) {
  // The extra byte in cut is for the Pascal length byte.
  unsigned char item[256], cut[kDefaultNameLimit + 1];
  GetIndexedString(item, kMainStringList, kDefaultNameItem);
  CopyPString(name, cut, int16_t(sizeof cut));
  *flag = ComparePStrings(cut, item) == 0;
  return *flag;
}

void GetLocalVariable(const unsigned char* name, LangValue& value) { GetNamedVariable(kScopeLocal, name, value, 0); }
