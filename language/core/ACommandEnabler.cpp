/*
 * Answers whether a command or a project method may be used, by scanning two packed blocks in
 * memory. The command block is settled once in the constructor; the method block can be replaced
 * at any time and is walked entry by entry, since its names vary in length. Both walks check the
 * block's size before reading an entry, so a short block ends the search early. PackAllowedMethods
 * builds a block in the layout the walks expect, ready to be handed to SetAllowedMethods.
 */
#include "language/core/ACommandEnabler.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "language/core/CommandCatalogue.h"
#include "language/core/LanguageCoreState.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/MemoryHandles.h"

namespace {
constexpr TbTypeCode kEnabledCommandsType = TbFourCC("EnCm");
constexpr int16_t kEnabledCommandsId = 129;
constexpr int16_t kFirstDefault = 8;
constexpr int16_t kLastDefault = 25;
}  // namespace

ACommandEnabler::ACommandEnabler() {
  fCommands = TbGetResource(kEnabledCommandsType, kEnabledCommandsId);
  if (!fCommands) {
    // 25 - 8 + 1 gives 18 commands, so the block takes 36 bytes.
    const int16_t count = kLastDefault - kFirstDefault + 1;
    fCommands = NewMemHandle(2 * count);
    // Only a block made here is freed by the destructor; one from TbGetResource belongs to the
    // resource chain.
    fOwnsCommands = fCommands != nullptr;
    for (int16_t i = 0; fCommands && i < count; ++i) {
      int16_t n = int16_t(kFirstDefault + i);
      std::memcpy(*fCommands + 2 * i, &n, 2);
    }
  }
  fCommandCount = fCommands ? int16_t(TbGetHandleSize(fCommands) / 2) : 0;
}

ACommandEnabler::~ACommandEnabler() {
  if (fOwnsCommands) TbDisposeHandle(fCommands);
  if (fAllowedMethods) TbDisposeHandle(fAllowedMethods);
}

bool ACommandEnabler::IsCommandEnabled(int16_t command) const {
  // An entry is read only if it ends inside the block as it is now: with 36 bytes, i = 17 ends
  // exactly at 36 and still counts.
  for (int16_t i = 0; fCommands && i < fCommandCount && 2 * (i + 1) <= TbGetHandleSize(fCommands); ++i) {
    int16_t n;
    std::memcpy(&n, *fCommands + 2 * i, 2);
    if (n == command) return true;
  }
  return false;
}

bool ACommandEnabler::ThemeHasEnabledCommand(int16_t position) const {
  const int16_t theme = ThemeAtPosition(position);
  if (theme == 0) return false;
  const std::vector<int16_t>& commands = ThemeCommands(theme);
  return std::any_of(commands.begin(), commands.end(), [this](int16_t c) { return IsCommandEnabled(c); });
}

std::vector<std::string> ACommandEnabler::AllowedMethods() const {
  std::vector<std::string> names;
  if (!fAllowedMethods) return names;
  const int32_t size = TbGetHandleSize(fAllowedMethods);
  if (size < 2) return names;
  int16_t count;
  std::memcpy(&count, *fAllowedMethods, 2);
  for (int32_t at = 2, i = 0; i < count && at < size; ++i) {
    const unsigned char* entry = reinterpret_cast<const unsigned char*>(*fAllowedMethods + at);
    // A name running past the end stops the walk, but the names before it are kept. A name of 5
    // characters at offset 2 needs a size of at least 8.
    if (at + 1 + entry[0] > size) break;
    names.emplace_back(reinterpret_cast<const char*>(entry + 1), entry[0]);
    at += 1 + entry[0];
  }
  return names;
}

bool ACommandEnabler::IsMethodAllowed(const unsigned char* name) const {
  if (!fAllowedMethods) return false;
  const int32_t size = TbGetHandleSize(fAllowedMethods);
  if (size < 2) return false;
  int16_t count;
  std::memcpy(&count, *fAllowedMethods, 2);
  int32_t at = 2;
  for (int16_t i = 0; i < count && at < size; ++i) {
    const unsigned char* entry = reinterpret_cast<const unsigned char*>(*fAllowedMethods + at);
    if (at + 1 + entry[0] > size) return false;
    if (CompareNames(name, entry) == 0) return true;
    at += 1 + entry[0];
  }
  return false;
}

void ACommandEnabler::SetAllowedMethods(TbHandle methods) {
  // Handing in the block already held must not free it, as it is stored again on the next line.
  if (fAllowedMethods && fAllowedMethods != methods) TbDisposeHandle(fAllowedMethods);
  fAllowedMethods = methods;
}

ACommandEnabler* GetCommandEnabler() {
  // A reference to the slot in the state, so the new enabler is kept there. Callers get a plain
  // pointer and must not delete it.
  std::shared_ptr<ACommandEnabler>& enabler = CurrentLanguageCoreState().commandEnabler;
  if (!enabler) enabler = std::make_shared<ACommandEnabler>();
  return enabler.get();
}

TbHandle PackAllowedMethods(const std::vector<std::string>& names) {
  const size_t count = std::min<size_t>(names.size(), 32767);
  int32_t size = 2;
  // This must cut names at 255 exactly as the writing loop does, or that loop would overrun the
  // block. "Ab" and "C" need 2 + 3 + 2 = 7 bytes.
  for (size_t i = 0; i < count; ++i) size += 1 + int32_t(std::min<size_t>(names[i].size(), 255));
  TbHandle block = NewMemHandle(size);
  if (!block) return nullptr;
  const int16_t n = int16_t(count);
  std::memcpy(*block, &n, 2);
  int32_t at = 2;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t length = uint8_t(std::min<size_t>(names[i].size(), 255));
    (*block)[at] = char(length);
    std::memcpy(*block + at + 1, names[i].data(), length);
    at += 1 + length;
  }
  return block;
}
