// Font numbers of the porting layer: the classic numbers for the classic names, and for every
// other family (installed, or a Windows name the drawing layer maps) a number from a hash of its
// name, so that it stays the same from run to run while the installed fonts do.
#include "platform/porting/TbFontNumbers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/HostFonts.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbQuickDraw.h"

namespace {

struct Classic {
  int16_t number;
  const char* name;
};

// Geneva stands twice: both maps are filled with emplace, which keeps the first entry, so the name
// gives 1 while numbers 1 and 3 both give the name. Moving the entry for 3 ahead of the one for 1
// would change that.
constexpr Classic kClassic[] = {{0, "Chicago"}, {1, "Geneva"},    {2, "New York"}, {3, "Geneva"},
                                {4, "Monaco"},  {20, "Times"},    {21, "Helvetica"}, {22, "Courier"},
                                {23, "Symbol"}};
constexpr const char* kMappedNames[] = {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Tahoma"};
constexpr int16_t kFirstAssigned = 1024;
// 31744 numbers, 1024 to 32767, so an assigned number stays positive in an int16_t and clear of
// the classic ones.
constexpr int kAssignedRange = 32767 - kFirstAssigned + 1;

// FNV-1a with ASCII capitals folded to small letters, so "ARIAL" and "Arial", equal under
// TbFontNameOrder, hash alike.
uint32_t Hash(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ uint8_t(c >= 'A' && c <= 'Z' ? c + 32 : c)) * 16777619u;
  return h;
}

const TbFontTable& Fonts() {
  TbFontTable& t = CurrentPortingState().started.fonts;
  if (!t.made) {
    t.made = true;
    for (const Classic& c : kClassic) {
      t.byName.emplace(c.name, c.number);
      t.byNumber.emplace(c.number, c.name);
    }
    std::vector<std::string> names(std::begin(kMappedNames), std::end(kMappedNames));
    HostEnumerateFontFamilies(
        [](const ENUMLOGFONTA* font, void* context) {
          static_cast<std::vector<std::string>*>(context)->push_back(font->elfLogFont.lfFaceName);
          return true;
        },
        &names);
    // Sorting makes the outcome of collisions independent of the order in which the host lists its
    // families.
    std::sort(names.begin(), names.end(), TbFontNameOrder());
    for (const std::string& name : names) {
      // Skips repeated families and those with a classic number: an installed "courier" keeps 22.
      if (t.byName.count(name)) continue;
      // A taken slot passes the name on to the next one, wrapping at the end: after 32767 comes
      // 1024.
      int n = int(Hash(name) % kAssignedRange);
      while (t.byNumber.count(int16_t(kFirstAssigned + n))) n = (n + 1) % kAssignedRange;
      auto number = int16_t(kFirstAssigned + n);
      t.byName.emplace(name, number);
      t.byNumber.emplace(number, name);
    }
    for (const auto& entry : t.byName) t.menuOrder.push_back(entry.first);
  }
  return t;
}

// Writes a Pascal string, a length byte and then at most 255 characters without a terminator, so
// the buffer needs up to 256 bytes.
void CopyName(const std::string& from, unsigned char* name) {
  size_t n = std::min<size_t>(from.size(), 255);
  std::memcpy(name + 1, from.data(), n);
  name[0] = uint8_t(n);
}

}  // namespace

int16_t TbCountFonts() { return int16_t(std::min<size_t>(Fonts().menuOrder.size(), INT16_MAX)); }

// The index counts from 1 in menuOrder; outside 1 to TbCountFonts() the name comes back empty.
void TbGetIndexedFontName(int16_t index, unsigned char* name) {
  if (!name) return;
  name[0] = 0;
  if (index >= 1 && index <= TbCountFonts()) CopyName(Fonts().menuOrder[size_t(index - 1)], name);
}

void TbGetFontName(int16_t number, unsigned char* name) {
  if (!name) return;
  name[0] = 0;
  auto found = Fonts().byNumber.find(number);
  if (found != Fonts().byNumber.end()) CopyName(found->second, name);
}

// An unknown name gives 0, which is also Chicago's number; TbGetFontName can tell the two apart.
void TbGetFontNumber(const unsigned char* name, int16_t* number) {
  if (!number) return;
  *number = 0;
  if (!name) return;
  auto found = Fonts().byName.find(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
  if (found != Fonts().byName.end()) *number = found->second;
}

int16_t TbGetAppFont() { return 1; }
