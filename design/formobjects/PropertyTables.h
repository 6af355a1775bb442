// PropertyTables: the tables the property list and the objects share, built from the program's
// resources: which properties each kind of object has ('XPRO' 2000 + kind; kind 0 the form), the
// theme index and themes ('XTH#', 'XTHM'), the themes' switches ('XTV#') and the synonym groups
// ('Xsyn'), whose table says which properties stand in for each other in the list.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/porting/TbTypes.h"

constexpr int16_t kKindPropertySetFirst = 2000;
constexpr int16_t kKindPropertySetCount = 101;
constexpr int16_t kThemeIndexResource = 2000;
constexpr int16_t kThemeSwitchResource = 2000;
constexpr int16_t kPropertyCommandSet = 2000;
// The property sets of a list box's column and header sub-objects.
constexpr int16_t kColumnPropertySet = 2201, kHeaderPropertySet = 2202;

struct ThemeEntry {
  int32_t property = 0;
  TbTypeCode kind = 0;  // the row kind and the resource type of its control's description
  int16_t resource = 0;
};

struct ThemeResource {
  int16_t number = 0;
  std::string name;  // Mac Roman
  int16_t icon = 0, menu = 0;
  std::vector<ThemeEntry> entries;
};

// Builds the tables once; a second call does nothing until they are released.
void BuildPropertyTables();
void ReleasePropertyTables();
// Whether a kind lists the property; false for a kind without a set.
bool KindHasProperty(int16_t kind, int32_t property);
bool KindHasPropertySet(int16_t kind);
// Whether a list box's column (or header) sub-object has the property.
bool SubObjectHasProperty(bool header, int32_t property);
// The size of every kind's set: the largest listed number, at least 521.
int32_t PropertySetSize();
// The kind's name from its 'XPRO' resource (a declared plug-in area's name past 100); empty when it
// has none.
std::string KindName(int16_t kind);
// The themes of the index in its order; a theme whose resource is missing is left out.
std::vector<ThemeResource> LoadThemeResources();
// The switch property number of a theme, 0 when it has none.
int32_t ThemeSwitchProperty(int16_t theme);
// The property names: the titles of the properties panel's commands.
std::string PropertyName(int32_t property);

// The synonym table: pairs (property, state), group by group, each closed by (-1, 3).
class CSynonymProperties {
 public:
  enum : int16_t { kPresent = 0, kHidden = 1, kShownByMode = 2, kUndecided = 3 };
  void Reset();
  void MarkPresent(int32_t property);
  int16_t StateOf(int32_t property) const;
  void ResolveGroups();
  const std::vector<std::pair<int32_t, int16_t>>& Pairs() const { return fPairs; }
  // Replaces the groups (each a first number and its others), as the resources give them.
  void SetGroups(const std::vector<std::vector<int32_t>>& groups);

 private:
  void Load();
  bool fLoaded = false;
  std::vector<std::pair<int32_t, int16_t>> fPairs;
};

CSynonymProperties& SynonymProperties();
