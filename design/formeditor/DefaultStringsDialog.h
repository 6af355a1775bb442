// DefaultStringsDialog: the default values of a list variable (a pop-up, a drop-down, a list): its
// string list shown one a line in the dialog "Dflt Strings" ("vTexte") and taken back from it when
// the dialog is accepted; an empty text leaves the variable without default values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/dialogs/VDialQ9.h"

class LayoutEditor;

// The choice data's strings one a line (empty for data that is no string list), and the data a text
// makes ('STR#', the count, the lines as length-prefixed strings; none for an empty text).
std::string DefaultStringsText(const std::vector<uint8_t>& choiceData);
std::vector<uint8_t> DefaultStringsData(const std::string& text);

class CDefaultStringsDialog : public VDialQ9 {
 public:
  explicit CDefaultStringsDialog(std::string text);
  const std::string& Text() const { return fText; }

 protected:
  bool BeforeOpen() override;
  bool Accepted() override;

 private:
  std::string fText;
};

// The dialog over the first selected variable; true when its default values changed.
bool EditDefaultStrings(LayoutEditor& editor);
