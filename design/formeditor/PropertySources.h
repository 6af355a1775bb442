// PropertySources: the lists of the property list's rows whose choices are the database's own
// objects: the password system's groups (a form's access and owner groups), the menu bars, the help
// tips, the choice lists and the entry filters. Each list comes with the number each choice stands
// for, its first choice standing for none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/values/ServiceHook.h"

// The password system's group pop-up: its items after the first (no group), a group's item and the
// group of an item (item 1, and an item out of range, is group 0).
struct FormGroupServices {
  void (*groupNames)(std::vector<std::string>* names);
  int16_t (*groupPopupItem)(int32_t group);
  int32_t (*groupOfPopupItem)(int16_t item);
};
// Without the password system there are no groups: the pop-up holds only its first item. The
// application shell installs it.
template <>
const FormGroupServices ServiceHook<FormGroupServices>::kStandard;

struct NumberedChoices {
  std::vector<std::string> names;
  std::vector<int32_t> numbers;
  // The place (from 1) of the choice standing for the number; 0 when none does.
  int32_t PositionOf(int32_t number) const;
  // The number of the choice at the place; `none` outside the list.
  int32_t NumberAt(int32_t position, int32_t none) const;
};

// No group first (0), then the groups with their numbers.
NumberedChoices GroupChoices(const std::string& none);
// No menu bar first (0), then the structure's menu bars by their numbers, in their order.
NumberedChoices MenuBarChoices(const std::string& none);
// No tip first (0), then the tips sorted by name.
NumberedChoices HelpTipChoices(const std::string& none);
// No list first (-1), then the structure's choice lists sorted by name.
NumberedChoices ChoiceListChoices(const std::string& none);
// The named filters and formats, each after "|", then the filters the program offers.
std::vector<std::string> EntryFilterChoices();
