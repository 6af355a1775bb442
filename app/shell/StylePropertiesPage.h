// StylePropertiesPage: the styles page of the database properties dialog: the structure's list of
// named styles ('STQ9' 0: a 16-bit count, then entries of 114 bytes, a name of at most 30
// characters in 32 bytes, a text of at most 80 characters in 81 bytes and one unused byte), shown
// in "HLstyles" as one item per style with its text as its one sub-item, both edited in place. The
// list is held for this user while the dialog is open; held by another, it is shown but not changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

struct DialogContext;
struct HierList;

struct NamedStyle {
  std::string name, text;
};

constexpr size_t kNamedStyleBytes = 114;
constexpr size_t kStyleNameLimit = 30, kStyleTextLimit = 80;

// The entries the bytes hold; the count is bounded by the bytes there are.
std::vector<NamedStyle> ReadNamedStyles(const uint8_t* bytes, size_t size);
std::vector<uint8_t> WriteNamedStyles(const std::vector<NamedStyle>& styles);

struct StylesPage {
  TbHandle stored = nullptr;  // 'STQ9' 0, held by this user; null when another holds it
  bool busy = false;
  HierList* list = nullptr;
  int32_t nextReference = 1;
};

void LoadStylesPage(DialogContext* c, StylesPage* page);
void StylesPageEvent(DialogContext* c, StylesPage* page, const std::string& name);
// "bEditStyle": the style-sheet editor run over the dialog (the style sheets have a lock of their
// own, so it opens whoever holds the list). True when the name was that button's.
bool StyleSheetButton(const std::string& name);
// The list written back when this user holds it: 0, or the resource error.
int16_t SaveStylesPage(DialogContext* c, StylesPage* page);
// The list let go and the lock given back, on every way out.
void CloseStylesPage(DialogContext* c, StylesPage* page);
