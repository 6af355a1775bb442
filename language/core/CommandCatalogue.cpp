// CommandCatalogue: the resources are outside data, so every count is bounded by what the block
// holds, and a theme record by its 50 slots.
#include "language/core/CommandCatalogue.h"

#include <algorithm>
#include <cstring>

#include "language/core/LanguageCoreState.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/values/LanguageStringList.h"

namespace {

constexpr TbTypeCode kCommandListsType = TbFourCC("TR2#");
constexpr int16_t kThemeTableOffset = 4, kThemeOrderOffset = 3;
constexpr int32_t kThemeRecordWords = 1 + kMostThemeCommands;

std::vector<int16_t> Words(int16_t id) {
  std::vector<int16_t> words;
  TbHandle h = TbGetResource(kCommandListsType, id);
  if (!h || !*h) return words;
  const int32_t size = TbGetHandleSize(h);
  words.resize(size_t(std::max(size, 0) / 2));
  if (!words.empty()) std::memcpy(words.data(), *h, words.size() * 2);
  return words;
}

// A count, then that many numbers (no more than the block holds).
std::vector<int16_t> CountedList(const std::vector<int16_t>& words) {
  if (words.empty()) return {};
  const size_t count = std::min(size_t(std::max<int16_t>(words[0], 0)), words.size() - 1);
  return std::vector<int16_t>(words.begin() + 1, words.begin() + 1 + ptrdiff_t(count));
}

}  // namespace

void LoadCommandCatalogue() {
  CommandCatalogue& c = CurrentLanguageCoreState().commandCatalogue;
  c = CommandCatalogue{};
  c.loaded = true;
  const int16_t set = LanguageStringList;
  c.commandOrder = CountedList(Words(set));
  c.themeOrder = CountedList(Words(int16_t(set - kThemeOrderOffset)));
  const std::vector<int16_t> table = Words(int16_t(set - kThemeTableOffset));
  for (size_t at = 1; at + kThemeRecordWords <= table.size(); at += kThemeRecordWords) {
    const int16_t count = std::clamp<int16_t>(table[at], 0, kMostThemeCommands);
    c.themeCommands.emplace_back(table.begin() + ptrdiff_t(at + 1), table.begin() + ptrdiff_t(at + 1 + size_t(count)));
  }
}

const CommandCatalogue& TheCommandCatalogue() {
  if (!CurrentLanguageCoreState().commandCatalogue.loaded) LoadCommandCatalogue();
  return CurrentLanguageCoreState().commandCatalogue;
}

int16_t ThemeAtPosition(int16_t position) {
  const CommandCatalogue& c = TheCommandCatalogue();
  if (position < 1 || size_t(position) > c.themeOrder.size()) return 0;
  return c.themeOrder[size_t(position - 1)];
}

std::vector<int16_t> ThemeCommands(int16_t theme) {
  const CommandCatalogue& c = TheCommandCatalogue();
  if (theme < 1 || size_t(theme) > c.themeCommands.size()) return {};
  return c.themeCommands[size_t(theme - 1)];
}
