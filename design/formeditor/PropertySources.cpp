/*
 * Builds choice lists as two parallel vectors, a shown name and the number it stands for. The
 * numbered lists start from the caller's text for none and append what the password groups, the
 * menu bar index, the tips manager or the choice list index supply. PositionOf and NumberAt turn a
 * number into a place in the list and back. Tips and choice lists are sorted by name, while groups
 * and menu bars keep their source order. Entry filters carry no numbers and come back as plain
 * texts.
 */
#include "design/formeditor/PropertySources.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "design/methods/TipsManager.h"
#include "language/core/DisplayFormats.h"
#include "language/core/MenuDefinitionFormat.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/streams/PseudoResources.h"

template <>
const FormGroupServices ServiceHook<FormGroupServices>::kStandard = {
    .groupNames = [](std::vector<std::string>* names) { names->clear(); },
    .groupPopupItem = [](int32_t) { return int16_t(1); },
    .groupOfPopupItem = [](int16_t) { return int32_t(0); },
};

namespace {

// The name an unnamed menu bar shows before its number; the filters offered after the named ones.
constexpr int16_t kMenuBarPrefixList = 71, kMenuBarPrefixItem = 1;
constexpr int16_t kEntryFilterTexts = 155;

// A null handle, a negative offset or a word past the end reads as 0, so an absent menu bar index
// counts as one with no bars.
int16_t WordAt(TbHandle h, int64_t at) {
  int16_t w = 0;
  if (h && *h && at >= 0 && at + 2 <= TbGetHandleSize(h)) std::memcpy(&w, *h + at, 2);
  return w;
}

// The choices after the first sorted by name, their numbers with them.
void SortAfterFirst(NumberedChoices* c) {
  // Needs at least the first choice, since the size less one would wrap round on empty vectors.
  // Sorting places instead of names lets one order rearrange both vectors, and equal names keep
  // their incoming order.
  std::vector<size_t> order(c->names.size() - 1);
  std::iota(order.begin(), order.end(), size_t(1));
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return c->names[a] < c->names[b]; });
  NumberedChoices sorted{{c->names[0]}, {c->numbers[0]}};
  for (size_t i : order) {
    sorted.names.push_back(c->names[i]);
    sorted.numbers.push_back(c->numbers[i]);
  }
  *c = std::move(sorted);
}

}  // namespace

int32_t NumberedChoices::PositionOf(int32_t number) const {
  auto found = std::find(numbers.begin(), numbers.end(), number);
  return found == numbers.end() ? 0 : int32_t(found - numbers.begin() + 1);
}

int32_t NumberedChoices::NumberAt(int32_t position, int32_t none) const {
  return position >= 1 && size_t(position) <= numbers.size() ? numbers[size_t(position - 1)] : none;
}

NumberedChoices GroupChoices(const std::string& none) {
  const FormGroupServices& groups = Installed<FormGroupServices>();
  std::vector<std::string> names;
  groups.groupNames(&names);
  NumberedChoices c{{none}, {0}};
  for (size_t i = 0; i < names.size(); ++i) {
    c.names.push_back(names[i]);
    // Item 1 is no group, so the name at index 0 belongs to item 2; the limit keeps the item
    // within 16 bits.
    c.numbers.push_back(groups.groupOfPopupItem(int16_t(std::min<size_t>(i + 2, 32767))));
  }
  return c;
}

NumberedChoices MenuBarChoices(const std::string& none) {
  NumberedChoices c{{none}, {0}};
  // The bar index: a count, then one definition number a bar; a bar's number is its place there.
  TbHandle index = Get1PseudoResource(kMenuBarIndexType, 0);
  const int64_t size = index && *index ? TbGetHandleSize(index) : 0;
  const int16_t count = WordAt(index, 0);
  for (int16_t n = 1; n <= count && 2 + int64_t(n) * 2 <= size; ++n) {
    const int16_t id = WordAt(index, int64_t(n) * 2);
    // A slot of -1 is left out but still uses up its number: definitions 5, -1, 9 give the numbers
    // 0, 1, 3.
    if (id == -1) continue;
    unsigned char name[256] = {};
    const bool named = GetPseudoResourceName(kBarDefinitionType, id, name) && name[0];
    c.names.push_back(named ? std::string(reinterpret_cast<const char*>(name + 1), name[0])
                            : TbIndText(kMenuBarPrefixList, kMenuBarPrefixItem) + std::to_string(n));
    c.numbers.push_back(n);
  }
  return c;
}

NumberedChoices HelpTipChoices(const std::string& none) {
  NumberedChoices c{{none}, {0}};
  std::vector<std::string> names;
  std::vector<int16_t> numbers;
  // Without a design file there are no tips.
  if (DesignTipsManager* tips = TheDesignTipsManager()) tips->FillLists(names, numbers);
  for (size_t i = 0; i < names.size() && i < numbers.size(); ++i) {
    c.names.push_back(names[i]);
    c.numbers.push_back(numbers[i]);
  }
  SortAfterFirst(&c);
  return c;
}

NumberedChoices ChoiceListChoices(const std::string& none) {
  NumberedChoices c{{none}, {-1}};
  for (const auto& [number, name] : ChoiceListIndexEntries()) {
    c.names.push_back(name);
    c.numbers.push_back(number);
  }
  SortAfterFirst(&c);
  return c;
}

std::vector<std::string> EntryFilterChoices() {
  std::vector<std::string> names;
  for (const std::string& name : NamedFormatNames()) names.push_back("|" + name);
  // The texts are read from item 1 on, and the first empty one ends the list.
  for (int16_t item = 1;; ++item) {
    const std::string text = TbIndText(kEntryFilterTexts, item);
    if (text.empty()) break;
    names.push_back(text);
  }
  return names;
}
