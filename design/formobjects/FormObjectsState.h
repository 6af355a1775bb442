// FormObjectsState: the form objects' mutable state: the property tables built from the resources
// and the synonym table. One accessor, one reset for the test fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/formobjects/PropertyTables.h"

struct FormObjectsState {
  bool tablesBuilt = false;
  int32_t setSize = 0;
  std::vector<std::vector<bool>> kindSets;  // one per kind, empty when the kind has none
  std::vector<std::string> kindNames;
  std::vector<bool> subObjectSets[2];  // a list box's columns, its headers
  std::string subObjectNames[2];
  std::vector<std::pair<int16_t, int32_t>> themeSwitches;
  std::vector<std::string> propertyNames;  // by property number
  CSynonymProperties synonyms;
  // The kinds a plug-in area may become, made from the declared areas' names.
  std::vector<std::string> pluginAreaNames;
  std::vector<int16_t> pluginAreaKinds;
};

FormObjectsState& TheFormObjectsState();
void ResetFormObjectsState();
