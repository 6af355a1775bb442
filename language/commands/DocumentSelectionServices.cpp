/*
 * Supplies the standard document-selection services, used until others are installed: both
 * functions empty the list of chosen paths and answer false, so callers see a cancelled choice.
 */
#include "language/commands/DocumentSelectionServices.h"

namespace {

bool NoSelection(const std::string&, const std::string&, const std::string&, int32_t, std::vector<std::string>* chosen) {
  if (chosen) chosen->clear();
  return false;
}

bool NoRememberedSelection(int32_t, const std::string&, const std::string&, int32_t, std::vector<std::string>* chosen) {
  if (chosen) chosen->clear();
  return false;
}

}  // namespace

template <>
const DocumentSelectionServices ServiceHook<DocumentSelectionServices>::kStandard{
    .selectInFolder = NoSelection,
    .selectRemembering = NoRememberedSelection,
};
