/*
 * Replaces a text such as ":128,3" by string 3 of string list 128. ResolveStringListReference
 * splits the text at its first comma and has NumberOrVariable turn each part, digits or an
 * interprocess variable's name, into a number, with 0 for a part it cannot use. StructureString
 * then walks the list to the item. A text that does not resolve to two usable numbers is left
 * unchanged.
 */
#include "forms/runtime/StringListReferences.h"

#include <cstring>

#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/NumberResults.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr TbTypeCode kStringListType = TbFourCC("STR#");
constexpr size_t kLookedAt = 40;
constexpr uint8_t kLozenge = 215;  // Mac Roman
constexpr int32_t kLongestVariableName = 31;

bool IsDigits(const std::string& s, size_t from) {
  if (from >= s.size()) return false;
  for (size_t i = from; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

int32_t InterprocessValue(const std::string& name) {
  // 31 characters and the length byte fill the 32-byte buffer, so a longer name gives 0 rather
  // than being cut.
  if (name.empty() || name.size() > size_t(kLongestVariableName)) return 0;
  unsigned char pname[32];
  ToPString(name, pname);
  LangValue value;
  return ReadVariable(nullptr, kScopeInterprocess, pname, value) ? ValueToLong(value) : 0;
}

// Item `item` (from 1) of the structure's list `list`; false when either is missing. The list is a
// count and length-prefixed strings, read no further than its size.
bool StructureString(int16_t list, int32_t item, std::string* text) {
  TbHandle h = GetPseudoResource(kStringListType, list, false);
  const int32_t size = h && *h ? TbGetHandleSize(h) : 0;
  if (size < 2) return false;
  HandleStateSaver lock(h);
  const auto* data = reinterpret_cast<const uint8_t*>(*h);
  int16_t count;
  std::memcpy(&count, data, 2);
  if (item < 1 || item > count) return false;
  int32_t at = 2;
  for (int32_t i = 1; i <= item; ++i) {
    // The length byte is checked to lie inside the data before it is read, then the string it
    // announces. With strings of 2 and 3 characters, item 1 starts at 2 and item 2 at 5, ending at
    // 9.
    if (at >= size || at + 1 + data[at] > size) return false;
    if (i == item) {
      text->assign(reinterpret_cast<const char*>(data + at + 1), data[at]);
      return true;
    }
    at += 1 + data[at];
  }
  return false;
}

}  // namespace

int32_t NumberOrVariable(const std::string& part) {
  if (!part.empty() && uint8_t(part[0]) == kLozenge) return InterprocessValue(part.substr(1));
  if (part.compare(0, 2, "<>") == 0) return InterprocessValue(part.substr(2));
  const size_t digits = !part.empty() && (part[0] == '-' || part[0] == '+') ? 1 : 0;
  // At most 10 characters, sign included, keeps stoll from overflowing; 4294967296 passes here and
  // becomes 0 in the range test below.
  if (!IsDigits(part, digits) || part.size() > 10) return 0;
  const long long n = std::stoll(part);
  return n < INT32_MIN || n > INT32_MAX ? 0 : int32_t(n);
}

bool ResolveStringListReference(std::string& text) {
  if (text.empty() || text[0] != ':') return false;
  const std::string head = text.substr(1, kLookedAt - 1);
  const size_t comma = head.find(',');
  if (comma == std::string::npos || comma == 0) return false;
  const int32_t list = NumberOrVariable(head.substr(0, comma));
  const int32_t item = NumberOrVariable(head.substr(comma + 1));
  // The list number must fit the 16-bit resource number. A negative item passes, and then gives an
  // empty text because items start at 1.
  if (list == 0 || item == 0 || list < INT16_MIN || list > INT16_MAX) return false;
  // A list or an item the structure lacks reads as an empty text, as a missing item of a list does.
  std::string found;
  StructureString(int16_t(list), item, &found);
  text = found;
  return true;
}
