/*
 * Turns the form editor's binary resources into lookup tables: which kind of object has which
 * property, the names of kinds and properties, and the switch property of a theme. The tables live
 * in the shared FormObjectsState; the lookups that need them call BuildPropertyTables, which does
 * its work once and again only after ReleasePropertyTables. Theme resources are not cached but
 * read again on each LoadThemeResources call. The synonym groups load on their own and are used in
 * rounds: Reset, MarkPresent for the properties found, ResolveGroups, then StateOf.
 */
#include "design/formobjects/PropertyTables.h"

#include <algorithm>
#include <cstring>

#include "design/formobjects/FormObjectsState.h"
#include "design/formobjects/PluginAreaServices.h"
#include "design/formobjects/PropertyNumbers.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VResourceFile.h"

namespace {

// A length byte and up to 31 characters.
constexpr int32_t kNameField = 32;
// The head is the name field and three 16-bit values at 32, 34 and 36, the last being the entry
// count. An entry is a 32-bit property number, a four-byte type code and a 16-bit value.
constexpr int32_t kThemeHead = 38, kThemeEntrySize = 10;
constexpr int32_t kKindHead = 34;
constexpr int32_t kCommandEntrySize = 36;
// The largest number a kind's set may list: the sets stay a few kilobytes whatever the data says.
constexpr int32_t kLargestProperty = 4096;

// Copies the resource out, so callers hold no handle or lock. A missing file, a missing resource
// and one without data all give an empty vector.
std::vector<uint8_t> ReadResource(TbTypeCode type, int16_t id) {
  std::vector<uint8_t> bytes;
  VResourceFile* file = ProgramResourceFile();
  if (!file) return bytes;
  bool owned = false;
  TbHandle resource = file->GetResource(type, id, &owned);
  if (!resource) return bytes;
  const auto* data = static_cast<const uint8_t*>(file->LockResourceData(resource));
  const int32_t size = file->GetResourceSize(resource);
  if (data && size > 0) bytes.assign(data, data + size);
  file->UnlockResourceData(resource);
  file->ReleaseResourceHandle(resource);
  return bytes;
}

// Copies with memcpy because the offsets need not be aligned for T. A read that would pass the end
// gives zero, so a count missing from a short resource means no entries.
template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset) {
  T value{};
  if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

// A length-prefixed name in a field of the given width.
std::string NameAt(const std::vector<uint8_t>& bytes, size_t offset, size_t field) {
  if (offset >= bytes.size()) return {};
  // The length byte is not trusted alone: with a field of 32, a length of 40 is cut to 31, and a
  // name never runs past the end of the data.
  const size_t length = std::min<size_t>({bytes[offset], field - 1, bytes.size() - offset - 1});
  return std::string(reinterpret_cast<const char*>(bytes.data() + offset + 1), length);
}

// A count read from the data, bounded by the entries that remain behind `first`.
int32_t BoundedCount(const std::vector<uint8_t>& bytes, int32_t count, size_t first, size_t entry) {
  // The size must be compared before the subtraction, which is unsigned and would wrap. For
  // example, 50 bytes with a head of 34 and entries of 4 allow (50 - 34) / 4 = 4 entries, even if
  // the count says 10.
  if (count <= 0 || bytes.size() < first) return 0;
  return int32_t(std::min<size_t>(size_t(count), (bytes.size() - first) / entry));
}

void LoadPropertyNames(FormObjectsState& s) {
  const std::vector<uint8_t> bytes = ReadResource(TbFourCC("XCOM"), kPropertyCommandSet);
  const int32_t count = BoundedCount(bytes, At<int16_t>(bytes, 0), 2, kCommandEntrySize);
  for (int32_t i = 0; i < count; ++i) {
    const size_t at = 2 + size_t(i) * kCommandEntrySize;
    const int32_t number = At<int32_t>(bytes, at);
    if (number <= 0 || number > kLargestProperty) continue;
    // The property number is the index, so numbers without an entry in the gaps keep an empty
    // name. If a number occurs twice, the later name wins.
    if (size_t(number) >= s.propertyNames.size()) s.propertyNames.resize(size_t(number) + 1);
    s.propertyNames[size_t(number)] = NameAt(bytes, at + 4, 32);
  }
}

}  // namespace

void BuildPropertyTables() {
  FormObjectsState& s = TheFormObjectsState();
  if (s.tablesBuilt) return;
  // Set before reading, so when the resources can't be read the tables stay empty and later
  // lookups don't try again.
  s.tablesBuilt = true;
  std::vector<std::vector<uint8_t>> sets(kKindPropertySetCount);
  // The first pass only finds the largest number, so that the second can give the kinds' sets one
  // common size. If the largest is 600, each set gets 601 flags; a listed 5000 raises the size to
  // 4096 only and is itself skipped in the second pass.
  s.setSize = kLeastPropertySetSize;
  for (int16_t k = 0; k < kKindPropertySetCount; ++k) {
    sets[size_t(k)] = ReadResource(TbFourCC("XPRO"), int16_t(kKindPropertySetFirst + k));
    const std::vector<uint8_t>& bytes = sets[size_t(k)];
    const int32_t count = BoundedCount(bytes, At<int16_t>(bytes, kNameField), kKindHead, 4);
    for (int32_t i = 0; i < count; ++i)
      s.setSize = std::max(s.setSize, std::min(At<int32_t>(bytes, kKindHead + size_t(i) * 4), kLargestProperty));
  }
  s.kindSets.assign(kKindPropertySetCount, {});
  s.kindNames.assign(kKindPropertySetCount, {});
  for (int16_t k = 0; k < kKindPropertySetCount; ++k) {
    const std::vector<uint8_t>& bytes = sets[size_t(k)];
    // A kind without a resource keeps an empty set, which KindHasPropertySet takes as having none.
    // A resource that lists no properties still gets a full set of false flags.
    if (bytes.empty()) continue;
    s.kindNames[size_t(k)] = NameAt(bytes, 0, kNameField);
    std::vector<bool>& set = s.kindSets[size_t(k)];
    set.assign(size_t(s.setSize) + 1, false);
    const int32_t count = BoundedCount(bytes, At<int16_t>(bytes, kNameField), kKindHead, 4);
    for (int32_t i = 0; i < count; ++i) {
      const int32_t p = At<int32_t>(bytes, kKindHead + size_t(i) * 4);
      if (p > 0 && p <= s.setSize) set[size_t(p)] = true;
    }
  }
  // The list box's column and header sub-objects, 521 properties each.
  for (int16_t i = 0; i < 2; ++i) {
    const std::vector<uint8_t> bytes = ReadResource(TbFourCC("XPRO"), int16_t(kColumnPropertySet + i));
    std::vector<bool>& set = s.subObjectSets[size_t(i)];
    set.assign(size_t(kLeastPropertySetSize), false);
    s.subObjectNames[size_t(i)] = bytes.empty() ? std::string() : NameAt(bytes, 0, kNameField);
    const int32_t count = BoundedCount(bytes, At<int16_t>(bytes, kNameField), kKindHead, 4);
    for (int32_t n = 0; n < count; ++n) {
      const int32_t p = At<int32_t>(bytes, kKindHead + size_t(n) * 4);
      if (p > 0 && p < kLeastPropertySetSize) set[size_t(p)] = true;
    }
  }
  const std::vector<uint8_t> switches = ReadResource(TbFourCC("XTV#"), kThemeSwitchResource);
  // Eight bytes per entry: the theme number, then its switch property. A shorter remainder at the
  // end is ignored.
  for (size_t at = 0; at + 8 <= switches.size(); at += 8)
    s.themeSwitches.emplace_back(int16_t(At<int32_t>(switches, at)), At<int32_t>(switches, at + 4));
  LoadPropertyNames(s);
}

void ReleasePropertyTables() {
  FormObjectsState& s = TheFormObjectsState();
  s.tablesBuilt = false;
  s.kindSets.clear();
  s.kindNames.clear();
  // The build appends to this list, so without the clear a rebuild would add the entries a second
  // time.
  s.themeSwitches.clear();
  s.propertyNames.clear();
  for (auto& set : s.subObjectSets) set.clear();
}

bool SubObjectHasProperty(bool header, int32_t property) {
  BuildPropertyTables();
  const std::vector<bool>& set = TheFormObjectsState().subObjectSets[header ? 1 : 0];
  return property >= 0 && size_t(property) < set.size() && set[size_t(property)];
}

bool KindHasPropertySet(int16_t kind) {
  BuildPropertyTables();
  // Every plug-in area has the set of kind 100.
  if (kind > kKindPluginArea) kind = kKindPluginArea;
  const FormObjectsState& s = TheFormObjectsState();
  return kind >= 0 && kind < int16_t(s.kindSets.size()) && !s.kindSets[size_t(kind)].empty();
}

bool KindHasProperty(int16_t kind, int32_t property) {
  if (!KindHasPropertySet(kind) || property < 0) return false;
  // KindHasPropertySet limits only its own copy of the kind, so it must be limited here too before
  // it is used as an index.
  if (kind > kKindPluginArea) kind = kKindPluginArea;
  const std::vector<bool>& set = TheFormObjectsState().kindSets[size_t(kind)];
  return size_t(property) < set.size() && set[size_t(property)];
}

int32_t PropertySetSize() {
  BuildPropertyTables();
  return TheFormObjectsState().setSize;
}

std::string KindName(int16_t kind) {
  // Plug-in kinds share one property set but not one name, so they are told apart here before the
  // table is used.
  if (kind > kKindPluginArea) return PluginAreaKindName(kind);
  BuildPropertyTables();
  const FormObjectsState& s = TheFormObjectsState();
  return kind >= 0 && kind < int16_t(s.kindNames.size()) ? s.kindNames[size_t(kind)] : std::string();
}

// The index holds a count and 16-bit theme numbers, each also the ID of that theme's resource. The
// result keeps the index order but leaves out themes whose resource is missing or empty.
std::vector<ThemeResource> LoadThemeResources() {
  std::vector<ThemeResource> themes;
  const std::vector<uint8_t> index = ReadResource(TbFourCC("XTH#"), kThemeIndexResource);
  const int32_t count = BoundedCount(index, At<int16_t>(index, 0), 2, 2);
  for (int32_t i = 0; i < count; ++i) {
    ThemeResource theme;
    theme.number = At<int16_t>(index, 2 + size_t(i) * 2);
    const std::vector<uint8_t> bytes = ReadResource(TbFourCC("XTHM"), theme.number);
    if (bytes.empty()) continue;
    theme.name = NameAt(bytes, 0, kNameField);
    theme.icon = At<int16_t>(bytes, 32);
    theme.menu = At<int16_t>(bytes, 34);
    const int32_t entries = BoundedCount(bytes, At<int16_t>(bytes, 36), kThemeHead, kThemeEntrySize);
    for (int32_t e = 0; e < entries; ++e) {
      // Entry 2, for example, starts at 38 + 2 * 10 = 58, with its type code at 62 and its last
      // value at 66.
      const size_t at = kThemeHead + size_t(e) * kThemeEntrySize;
      theme.entries.push_back(ThemeEntry{At<int32_t>(bytes, at), TbTypeCode(At<uint32_t>(bytes, at + 4)),
                                         At<int16_t>(bytes, at + 8)});
    }
    themes.push_back(std::move(theme));
  }
  return themes;
}

// Gives 0 for a theme without a switch; the first entry wins if a theme is listed twice.
int32_t ThemeSwitchProperty(int16_t theme) {
  BuildPropertyTables();
  for (const auto& [number, property] : TheFormObjectsState().themeSwitches)
    if (number == theme) return property;
  return 0;
}

std::string PropertyName(int32_t property) {
  BuildPropertyTables();
  const FormObjectsState& s = TheFormObjectsState();
  return property > 0 && size_t(property) < s.propertyNames.size() ? s.propertyNames[size_t(property)] : std::string();
}

CSynonymProperties& SynonymProperties() { return TheFormObjectsState().synonyms; }

// Lays the groups out in one flat list, each closed by a pair numbered -1: {5, 7} and {9} become
// 9, -1, 5, 7, -1. No member may therefore be -1. Setting fLoaded keeps a later Load from
// replacing these groups.
void CSynonymProperties::SetGroups(const std::vector<std::vector<int32_t>>& groups) {
  fPairs.clear();
  // Built from the last group to the first, as the resources are read.
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    for (int32_t number : *group) fPairs.emplace_back(number, kUndecided);
    fPairs.emplace_back(-1, kUndecided);
  }
  fLoaded = true;
}

void CSynonymProperties::Load() {
  if (fLoaded) return;
  std::vector<std::vector<int32_t>> groups;
  if (VResourceFile* file = ProgramResourceFile()) {
    const int16_t count = file->CountResources(TbFourCC("Xsyn"));
    for (int16_t i = 1; i <= count; ++i) {
      const int16_t id = file->GetIndexedResourceID(TbFourCC("Xsyn"), i);
      if (id < 0) continue;
      const std::vector<uint8_t> bytes = ReadResource(TbFourCC("Xsyn"), id);
      // The resource ID is itself the group's first property, the one ResolveGroups falls back on;
      // the data holds the others.
      std::vector<int32_t> group{id};
      for (size_t at = 0; at + 4 <= bytes.size(); at += 4) group.push_back(At<int32_t>(bytes, at));
      groups.push_back(std::move(group));
    }
  }
  SetGroups(groups);
}

// Must precede each round of MarkPresent, or marks from the previous selection would still count.
void CSynonymProperties::Reset() {
  Load();
  for (auto& pair : fPairs) pair.second = kUndecided;
}

void CSynonymProperties::MarkPresent(int32_t property) {
  // Searches from the back, where the first group given lies. StateOf searches the same way, so
  // for a property in two groups both reach the same pair.
  for (auto pair = fPairs.rbegin(); pair != fPairs.rend(); ++pair)
    if (pair->first == property) {
      pair->second = kPresent;
      return;
    }
}

// A property in no group gives kUndecided, the same as one whose group is not yet resolved.
int16_t CSynonymProperties::StateOf(int32_t property) const {
  for (auto pair = fPairs.rbegin(); pair != fPairs.rend(); ++pair)
    if (pair->first == property) return pair->second;
  return kUndecided;
}

// Leaves each group's present members visible and hides the rest. In a group 230, 231, 232 with
// 231 marked, 230 and 232 become kHidden; with none marked, 230 becomes kShownByMode and the other
// two kHidden.
void CSynonymProperties::ResolveGroups() {
  size_t first = 0;
  while (first < fPairs.size()) {
    size_t end = first;
    while (end < fPairs.size() && fPairs[end].first != -1) ++end;
    bool anyPresent = false;
    for (size_t i = first; i < end; ++i) anyPresent = anyPresent || fPairs[i].second == kPresent;
    if (!anyPresent && first < end) fPairs[first].second = kShownByMode;
    for (size_t i = first; i < end; ++i)
      if (fPairs[i].second == kUndecided) fPairs[i].second = kHidden;
    // Steps over the closing -1 pair, which keeps kUndecided.
    first = end + 1;
  }
}
