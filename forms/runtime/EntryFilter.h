// EntryFilter: the compiled filter (`CompiledFilter`) of an entry filter: the text of a field's entry settings read as a template of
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

class CompiledFilter {
 public:
  CompiledFilter() = default;
  // Compiles the filter text ("|name" looked up in the structure's style list).
  explicit CompiledFilter(const std::string& text);

  bool IsEmpty() const { return fSlots.empty(); }
  bool HasTemplate() const { return !fSlots.empty() && fSlots[0].first >= 0; }
  const std::string& Template() const { return fTemplate; }
  const std::vector<FilterSlot>& Slots() const { return fSlots; }
  // The most characters a character filter takes (0 no limit).
  void SetMaximumLength(int16_t length) { fMaximum = length; }

  // A key typed into the text at the caret (the selection's start; `selection` its length):
  // the text and the caret are changed as the filter says.
  int16_t Key(uint8_t character, std::string& text, int32_t& caret, int32_t selection) const;
  // Whether a character filter takes the character (upper-cased first when it says so).
  bool AcceptsCharacter(uint8_t& character) const;
  // The first input position, the caret's home.
  int32_t FirstInput() const;
  // The next input slot after the given one (the first one for null); null when there is none.
  const FilterSlot* NextInput(const FilterSlot* after) const;
  // Where a click that put the caret at that position leaves it: on an input position.
  int32_t ClickedCaret(int32_t position, int32_t length) const;

 private:
  const FilterSlot* SlotAt(int32_t position) const;
  const FilterSlot* PreviousInput(const FilterSlot* before) const;

  std::vector<FilterSlot> fSlots;
  std::string fTemplate;
  int16_t fMaximum = 0;
};

// The filter text compiled; *displayTemplate (when asked) gets its template, empty without one.
CompiledFilter CompileEntryFilter(const std::string& text, std::string* displayTemplate);
// The number of input positions; -1 without a filter or a template.
int32_t FilterInputCount(const CompiledFilter* filter);
// The given characters laid into the template over the current text, *caret on the first input
// position; without a filter or a template, the text itself with the caret after it.
std::string MergeIntoTemplate(const std::string& given, const std::string& current, const CompiledFilter* filter,
                              int32_t* caret);
// The caret after a click in a filtered area that put it at that position of a text of that length:
// it stays on an input position, goes from a literal to the next input (the last one when none
// follows) and from outside every slot to the last input; without a template it stays.
int32_t FilterClickInTextEdit(int32_t position, int32_t length, const CompiledFilter* filter);
// The raw value of a displayed text: its input positions' characters; the text itself without a template.
void UnfilterText(const std::string& shown, std::string* value, const CompiledFilter* filter);
// The text an area starts with for the value's text: the template filled with it, or the text itself.
std::string ShowValueThroughFilter(const std::string& valueText, const CompiledFilter* filter, int32_t* caret);
// The date style of an area: 7 (the full year) when the filter has eight input positions or, without
// a template, when the format's first character is the code 7 or 15 or the format (printable) is 7 or
// 15 characters long; 4 otherwise.
int16_t EntryDateStyle(const CompiledFilter* filter, const std::string& format);
