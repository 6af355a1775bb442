// PropertiesChoosers: what the properties window offers above its list: the object chooser (the form,
// then the data objects and the other objects of the current page that lie on an active layer) and
// the theme lists of its tabs ('XDOM' 1000, 1001, ... of the program's resources, or the two built-in
// lists when the first two are missing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LayoutEditor;
class LayoutObject;

struct ObjectChoice {
  std::string text;  // Mac Roman; "-" for a separator
  LayoutObject* object = nullptr;  // null for the form and the separators
};

// Element 1 the form; then, when there are objects, "-", the data objects ("source (name)" with the
// data source shown, else their names), another "-" when both groups have entries, the others.
std::vector<ObjectChoice> BuildObjectChoices(const LayoutEditor& editor, bool withSource, bool sorted);

struct CCustomThemeList {
  int32_t reference = 0;
  std::string name;  // the tab's title, Mac Roman
  int32_t displayMode = 0;
  int32_t flags = 1;
  std::vector<int32_t> themes;
};

// The stored form: the reference, a length-prefixed name, the display mode, the flags, then theme
// numbers to the end, all numbers big-endian. False when the data is too short for its head.
bool ReadThemeList(const uint8_t* data, size_t size, CCustomThemeList* list);
// The built-in list of that number (1000 or 1001); false for any other.
bool BuildDefaultThemeList(int32_t number, CCustomThemeList* list);
// Every theme list, read once per run.
const std::vector<CCustomThemeList>& LoadThemeLists();
