// VSystem's fonts: the families installed on the machine (the screen's and the printer's are the
// same here: both come from fontconfig), their names in two sorted lists, and the program-wide
// descriptions kept sorted by face name for a binary search.
#include <algorithm>
#include "toolbox/system/SystemState.h"
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

#include "platform/porting/TbQuickDraw.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/system/VSystem.h"

namespace {
constexpr uint8_t kScalablePrecisionAbove = 1;

// The registry belongs to the current system state, not to a VSystem object. Records are held by
// pointer, so growing or sorting the vector moves the pointers and leaves each record at its
// address.
std::vector<std::unique_ptr<ENUMLOGFONTA>>& FontDescriptions() {
  return CurrentSystemState().tables.fontDescriptions;
}

// Both the sort and the binary search go through this comparison; with a different rule in one of
// them the search would miss records that are present.
int CompareFaces(const char* a, const char* b) { return strcasecmp(a, b); }

void SortDescriptions() {
  auto& list = FontDescriptions();
  std::sort(list.begin(), list.end(),
            [](const auto& a, const auto& b) { return CompareFontRecords(&a, &b) < 0; });
}

struct Enumeration {
  VArrayString* all;
  VArrayString* scalable;
};

// Called once for each family, with the Enumeration as context. A name already in the full list is
// skipped before anything is added, so a repeated family gets neither a second description nor a
// second list entry.
bool AddFamily(const ENUMLOGFONTA* font, void* context) {
  auto* lists = static_cast<Enumeration*>(context);
  VStr<31> name;
  name.FromCString(font->elfLogFont.lfFaceName, kCharSetAnsi);
  if (lists->all->FindString(name, 1, true, 0) > 0) return true;
  FontDescriptions().push_back(std::make_unique<ENUMLOGFONTA>(*font));
  lists->all->AppendString(name, false);
  if (font->elfLogFont.lfOutPrecision > kScalablePrecisionAbove) lists->scalable->AppendString(name, false);
  return true;
}
}  // namespace

int CompareFontRecords(const std::unique_ptr<ENUMLOGFONTA>* a, const std::unique_ptr<ENUMLOGFONTA>* b) {
  return CompareFaces((*a)->elfLogFont.lfFaceName, (*b)->elfLogFont.lfFaceName);
}

void ReleaseFontRegistry() {
  auto& list = FontDescriptions();
  while (!list.empty()) list.pop_back();  // the last record first
}

// AddFamily only appends, so the lists and the registry are sorted once at the end. FindFontInfo's
// binary search relies on that last sort.
void VSystem::EnumerateFonts() {
  Enumeration lists{&fAllFonts, &fScalableFonts};
  HostEnumerateFontFamilies(AddFamily, &lists);
  fAllFonts.Sort(false);
  fScalableFonts.Sort(false);
  SortDescriptions();
}

ENUMLOGFONTA* VSystem::FindFontInfo(const VString& faceName, bool create) {
  char face[sizeof(LOGFONTA::lfFaceName)];
  faceName.ToCString(face, sizeof face, kCharSetAnsi);
  auto& list = FontDescriptions();
  // Finds the first record whose face is not less than the one asked for; that is the match if
  // there is one, so a single equality test settles it.
  auto at = std::lower_bound(list.begin(), list.end(), face,
                             [](const auto& record, const char* f) { return CompareFaces(record->elfLogFont.lfFaceName, f) < 0; });
  if (at != list.end() && CompareFaces((*at)->elfLogFont.lfFaceName, face) == 0) return at->get();
  if (!create) return nullptr;
  auto added = std::make_unique<ENUMLOGFONTA>();
  std::memset(added.get(), 0, sizeof(ENUMLOGFONTA));
  std::memcpy(added->elfLogFont.lfFaceName, face, sizeof face);
  // Taken before the move empties the unique_ptr; it stays good through the push and the sort,
  // which do not move the record itself.
  ENUMLOGFONTA* result = added.get();
  list.push_back(std::move(added));
  SortDescriptions();
  return result;
}

void VSystem::GetFontName(int16_t number, VString& name) {
  TbStr255 macName;
  TbGetFontName(number, macName);
  name.FromMacPString(macName);
}

int16_t VSystem::GetFontNumber(const VString& name) {
  TbStr255 macName;
  name.ToPString(macName, int32_t(sizeof macName), kCharSetMac);
  int16_t number = 0;
  TbGetFontNumber(macName, &number);
  return number;
}
