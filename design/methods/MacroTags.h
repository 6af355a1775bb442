// MacroTags: the element and attribute names of the macros files (items of string list 187, the
// method-call element "METHOD" aside) and the hand scan that finds them: an element is "<" and its
// name, its tag running to the next ">" (or "/>" for an empty element); what lies between the name
// and the end is its attribute text, which must begin with white space so that a longer name with
// the same beginning is not taken.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/VSharedUniString.h"

constexpr int16_t kMacroTextsList = 187;

// Items of list 187.
enum : int16_t {
  kMacroMainFile = 1,
  kMacroElement = 2,
  kMacroName = 3,
  kMacroKey = 4,
  kMacroText = 5,
  kMacroSelection = 6,
  kMacroCaret = 7,
  kMacroUser = 8,
  kMacroSystemUser = 9,
  kMacroDate = 10,
  kMacroTime = 11,
  kMacroInMenu = 12,
  kMacroInTypeAhead = 13,
  kMacroMethodName = 14,
  kMacroClipboard = 15,
  kMacroFormat = 16,
  kMacroSlot = 18,
  kMacroMethodCall = 19,  // stands for "METHOD"
};

// Forms of MacroTagText.
enum : int16_t {
  kTagOpening = 1,  // "<name", may carry attributes
  kTagClosing = 2,  // "</name>"
  kTagEmpty = 3,    // "<name/>"
  kTagPlain = 4,    // "<name>"
};

// The name of an item (item 19: "METHOD"), UTF-16.
std::u16string MacroItemName(int16_t item);
VSharedUniString MacroTagText(int16_t item, int16_t form);

struct MacroElement {
  bool found = false;
  size_t start = 0;  // the "<"
  size_t end = 0;    // past the tag's ">"
  std::u16string attributes;  // trimmed
};

// The next tag of the element from a position; empty looks for an element closed by "/>".
MacroElement FindElement(const std::u16string& text, int16_t item, bool empty, size_t from);
// The next closing tag of the element from a position: its start, npos when none.
size_t FindClosingTag(const std::u16string& text, int16_t item, size_t from);
// An attribute's value (name, "=", a double quote, the value up to the next double quote).
bool FindAttribute(const std::u16string& attributes, int16_t item, std::u16string* value);
bool BooleanAttribute(const std::u16string& attributes, int16_t item, bool byDefault);
int32_t NumberAttribute(const std::u16string& attributes, int16_t item, int32_t byDefault);
