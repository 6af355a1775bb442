// EntryFilter: an entry filter compiled: the text of a field's entry settings read as a template of
// literal characters and input positions ("#"), each position with the set of characters it takes
// ("&" or "~" and a class: 9, A, a, @ or a quoted list; "~" upper-cases first) and its placeholder
// ("!" and a character, "_" at first). A filter without "#" only restricts the characters typed
// (a character filter). Typing keeps the caret on input positions, skips literals and refuses what
// a position's set does not hold; the raw value is the input positions' characters. A filter
// beginning with "|" names one of the structure's style list. Filters are read to 255 characters.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

struct FilterSlot {
  uint8_t kind = 0;  // 0 input, 1 literal
  int16_t first = -1, last = -1;
  uint8_t placeholder = '_';
  std::bitset<256> set;
  bool upper = false;
};

// What a key did: typed or edited, refused or only moved, or the area is filled.
enum : int16_t { kFilterKeyTaken = 0, kFilterKeyRefused = 1, kFilterKeyFilled = 2 };

class EntryFilter {
 public:
  EntryFilter() = default;
  // Compiles the filter text ("|name" looked up in the structure's style list).
  explicit EntryFilter(const std::string& text);

  bool IsEmpty() const { return fSlots.empty(); }
  bool HasTemplate() const { return !fSlots.empty() && fSlots[0].first >= 0; }
  const std::string& Template() const { return fTemplate; }
  const std::vector<FilterSlot>& Slots() const { return fSlots; }
  // The number of input positions; -1 without a template.
  int32_t InputCount() const;
  // The most characters a character filter takes (0 no limit).
  void SetMaximumLength(int16_t length) { fMaximum = length; }

  // A key typed into the text at the caret (the selection's start; `selection` its length):
  // the text and the caret are changed as the filter says.
  int16_t Key(uint8_t character, std::string& text, int32_t& caret, int32_t selection) const;
  // The given characters laid into the template over the current text, caret on the first input
  // position; without a template, the text itself.
  std::string Fill(const std::string& given, const std::string& current, int32_t* caret) const;
  // The input positions' characters of a displayed text; the text itself without a template.
  std::string Unfilter(const std::string& shown) const;
  // Whether a character filter takes the character (upper-cased first when it says so).
  bool AcceptsCharacter(uint8_t& character) const;
  // The first input position, the caret's home.
  int32_t FirstInput() const;

 private:
  const FilterSlot* SlotAt(int32_t position) const;
  const FilterSlot* NextInput(const FilterSlot* after) const;
  const FilterSlot* PreviousInput(const FilterSlot* before) const;

  std::vector<FilterSlot> fSlots;
  std::string fTemplate;
  int16_t fMaximum = 0;
};
