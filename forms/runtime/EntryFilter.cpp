/*
 * Compiles a filter text into runs of input positions and literals plus a template string, then
 * answers keys, clicks and merges from them. Slot ranges follow one another without gaps and index
 * the template directly. The template operations rely on the shown text having the template's
 * length, since a caret is both a slot position and an index into that text. Without a "#", a
 * single slot keeps just the character set.
 */
#include "forms/runtime/EntryFilter.h"

#include <cctype>

#include "language/core/DisplayFormats.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr size_t kLongestFilter = 255;
constexpr int32_t kLongestUnlimitedText = 32700;
enum : uint8_t { kBackspace = 8, kLeft = 28, kRight = 29, kUp = 30, kDown = 31, kDelete = 127 };

bool IsEditingKey(uint8_t c) { return c == kBackspace || c == kDelete || c == kLeft || c == kRight; }
// Characters from "!" to "~" play a role; every other one is a literal.
bool EndsLiteralRun(char c) { return c == '#' || c == '&' || c == '!' || c == '~'; }

// The counter is an int because a uint8_t one would wrap and never end for a `to` of 255.
std::bitset<256> Range(uint8_t from, uint8_t to) {
  std::bitset<256> set;
  for (int c = from; c <= to; ++c) set.set(size_t(c));
  return set;
}

// A quoted list from `at` (after the quote); reading ends after the closing quote or at the end.
size_t ReadList(const std::string& text, size_t at, std::bitset<256>& set) {
  set.reset();
  int pending = -1;       // a single character that a hyphen may make a range's start
  bool rangeOpen = false;
  // Traced: a-c;x adds a at once, the hyphen opens a range, c completes it (a, b, c), and ";"
  // clears the pending start before x is added. A leading hyphen has no pending character and is
  // an ordinary member.
  while (at < text.size() && text[at] != '"') {
    const uint8_t c = uint8_t(text[at++]);
    if (c == ';') {
      pending = -1;
      rangeOpen = false;
    } else if (c == '-' && pending >= 0 && !rangeOpen) {
      rangeOpen = true;
    } else if (rangeOpen) {
      for (int k = pending; k <= c; ++k) set.set(size_t(k));
      pending = -1;
      rangeOpen = false;
    } else {
      set.set(c);
      pending = c;
    }
  }
  return at < text.size() ? at + 1 : at;
}

}  // namespace

CompiledFilter::CompiledFilter(const std::string& given) {
  std::string text = given.substr(0, kLongestFilter);
  // The name keeps its "|" for the lookup, and the text found replaces it; a "|" at the start of
  // that text is not looked up again. The 255 character limit lets the text and its length byte
  // fit the 256 byte buffers.
  if (!text.empty() && text[0] == '|') {
    unsigned char name[256], named[256];
    ToPString(text, name);
    LookupNamedFormat(named, name);
    text.assign(reinterpret_cast<const char*>(named + 1), named[0]);
  }
  if (text.empty()) return;
  std::bitset<256> set;
  // Until a group says otherwise every character is taken, so a bare "#" accepts anything.
  set.set();
  bool upper = false;
  uint8_t placeholder = '_';
  int16_t position = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '!') {
      if (i + 1 < text.size()) placeholder = uint8_t(text[i + 1]);
      i += 2;
    } else if (c == '&' || c == '~') {
      // The class and the upper-casing hold for all following input positions until the next "&"
      // or "~". An unknown class letter is consumed and leaves the set as it was.
      upper = c == '~';
      if (++i >= text.size()) break;
      const char kind = text[i];
      if (kind == '#') continue;  // the set stays; the "#" is an input position
      ++i;
      if (kind == '9') set = Range('0', '9');
      else if (kind == 'A') set = Range('A', 'Z');
      else if (kind == 'a') set = Range('A', 'Z') | Range('a', 'z');
      else if (kind == '@') set = Range('0', '9') | Range('A', 'Z') | Range('a', 'z');
      else if (kind == '"') i = ReadList(text, i, set);
    } else if (c == '#') {
      // Example: &9###-#### gives input 0-2, literal 3-3, input 4-7 and the template ___-____. A
      // new class or placeholder ends a run, so two input slots can adjoin.
      FilterSlot slot;
      slot.first = position;
      while (i < text.size() && text[i] == '#') {
        ++i;
        ++position;
        fTemplate.push_back(char(placeholder));
      }
      slot.last = int16_t(position - 1);
      slot.placeholder = placeholder;
      slot.set = set;
      slot.upper = upper;
      fSlots.push_back(slot);
    } else {
      FilterSlot slot;
      slot.kind = 1;
      slot.first = position;
      while (i < text.size() && !EndsLiteralRun(text[i])) {
        fTemplate.push_back(text[i++]);
        ++position;
      }
      slot.last = int16_t(position - 1);
      fSlots.push_back(slot);
    }
  }
  bool anyInput = false;
  for (const FilterSlot& s : fSlots) anyInput = anyInput || s.kind == 0;
  if (anyInput) return;
  // No "#": one character filter, without template.
  fSlots.assign(1, FilterSlot{});
  // Literals met on the way are dropped, and first stays -1, which makes HasTemplate answer false.
  fSlots[0].set = set;
  fSlots[0].upper = upper;
  fTemplate.clear();
}

int32_t CompiledFilter::FirstInput() const {
  const FilterSlot* s = NextInput(nullptr);
  return s ? s->first : 0;
}

const FilterSlot* CompiledFilter::SlotAt(int32_t position) const {
  const FilterSlot* found = nullptr;
  for (const FilterSlot& s : fSlots)
    if (s.first <= position && position <= s.last) found = &s;
  return found;
}

// `after` must point into this filter's fSlots, because the search continues from that address.
const FilterSlot* CompiledFilter::NextInput(const FilterSlot* after) const {
  for (const FilterSlot* s = after ? after + 1 : fSlots.data(); s < fSlots.data() + fSlots.size(); ++s)
    if (s->kind == 0) return s;
  return nullptr;
}

// With &9###-####, a click at 3 (the literal) goes to 4 and one at 8 (past the end) goes back to
// 7.
int32_t CompiledFilter::ClickedCaret(int32_t position, int32_t length) const {
  const FilterSlot* last = PreviousInput(fSlots.data() + fSlots.size());
  if (!last) return length;
  const FilterSlot* slot = SlotAt(position);
  if (!slot) return last->last;
  if (slot->kind == 0) return position;
  const FilterSlot* next = NextInput(slot);
  return next ? next->first : last->last;
}

int32_t FilterClickInTextEdit(int32_t position, int32_t length, const CompiledFilter* filter) {
  return filter && filter->HasTemplate() ? filter->ClickedCaret(position, length) : position;
}

const FilterSlot* CompiledFilter::PreviousInput(const FilterSlot* before) const {
  // The comparison comes before the step down, so the slot given is left out and a start one past
  // the end examines the last slot first.
  for (const FilterSlot* s = before; s-- > fSlots.data();)
    if (s->kind == 0) return s;
  return nullptr;
}

bool CompiledFilter::AcceptsCharacter(uint8_t& c) const {
  if (fSlots.empty()) return true;
  // Upper-casing comes before the test and changes the caller's character, so a set of A to Z
  // takes a typed a.
  if (fSlots[0].upper) c = uint8_t(std::toupper(c));
  return fSlots[0].set.test(c) || c == kBackspace || c == kDelete || (c >= kLeft && c <= kDown);
}

int16_t CompiledFilter::Key(uint8_t c, std::string& text, int32_t& caret, int32_t selection) const {
  if (!HasTemplate()) {
    const bool editing = c == kBackspace || (c >= kLeft && c <= kDown);
    const int32_t limit = fMaximum > 0 ? fMaximum : kLongestUnlimitedText;
    if (!editing && selection == 0 && int32_t(text.size()) >= limit) return kFilterKeyRefused;
    return AcceptsCharacter(c) ? kFilterKeyTaken : kFilterKeyRefused;
  }
  const FilterSlot* slot = SlotAt(caret);
  // The caret is past the last slot, as after filling the last position. Backspace here only steps
  // back onto the last input position; the next one erases it.
  if (!slot) {
    if (c != kBackspace) return kFilterKeyFilled;
    const FilterSlot* last = PreviousInput(fSlots.data() + fSlots.size());
    caret = last ? last->last : 0;
    return kFilterKeyRefused;
  }
  if (slot->upper) c = uint8_t(std::toupper(c));
  // The editing keys edit, whatever the set holds.
  const bool editing = IsEditingKey(c);
  // A full set also holds the codes 30 and 31, so up and down must be refused by name or they
  // would be typed into the text. A literal's set is empty, so no character overwrites it.
  if (!editing && (c == kUp || c == kDown || !slot->set.test(c))) return kFilterKeyRefused;
  int16_t answer = kFilterKeyTaken;
  if (!editing) text[size_t(caret)] = char(c);
  else if (c == kBackspace || c == kDelete) text[size_t(caret)] = char(slot->placeholder);
  else answer = kFilterKeyRefused;  // the arrows only move
  // With &9###-####, a digit typed at 2 would move to 3, past the slot, so the caret jumps to 4;
  // backspace at 4 clears that position and lands on 2.
  const bool backward = c == kBackspace || c == kLeft;
  const int32_t moved = caret + (backward ? -1 : 1);
  if (backward && moved < slot->first) {
    if (const FilterSlot* before = PreviousInput(slot)) caret = before->last;
  } else if (!backward && moved > slot->last) {
    if (const FilterSlot* after = NextInput(slot)) {
      caret = after->first;
    } else if (c != kDelete) {
      // A typed character is already stored here, yet the answer is filled rather than taken.
      caret = int32_t(text.size());
      return kFilterKeyFilled;
    }
  } else {
    caret = moved;
  }
  return answer;
}

CompiledFilter CompileEntryFilter(const std::string& text, std::string* displayTemplate) {
  CompiledFilter filter(text);
  if (displayTemplate) *displayTemplate = filter.Template();
  return filter;
}

int32_t FilterInputCount(const CompiledFilter* filter) {
  if (!filter || !filter->HasTemplate()) return -1;
  int32_t n = 0;
  for (const FilterSlot& s : filter->Slots())
    if (s.kind == 0) n += s.last - s.first + 1;
  return n;
}

std::string MergeIntoTemplate(const std::string& given, const std::string& current, const CompiledFilter* filter,
                              int32_t* caret) {
  if (!filter || !filter->HasTemplate()) {
    if (caret) *caret = int32_t(given.size());
    return given;
  }
  const std::string& shownTemplate = filter->Template();
  // A current text of another length cannot be lined up with the slots, so the bare template
  // replaces it.
  std::string text = current.size() == shownTemplate.size() ? current : shownTemplate;
  const FilterSlot* slot = filter->NextInput(nullptr);
  int32_t at = slot ? slot->first : 0;
  for (char ch : given) {
    if (!slot) break;
    uint8_t c = uint8_t(ch);
    if (slot->upper) c = uint8_t(std::toupper(c));
    // Refused characters are skipped without using up a position: 555-1234 and 5551234 both give
    // 555-1234 under &9###-####. Positions the given text does not reach keep what they had.
    if (!slot->set.test(c) || at >= int32_t(text.size())) continue;
    text[size_t(at++)] = char(c);
    if (at > slot->last) {
      slot = filter->NextInput(slot);
      if (slot) at = slot->first;
    }
  }
  if (caret) *caret = filter->FirstInput();
  return text;
}

void UnfilterText(const std::string& shown, std::string* value, const CompiledFilter* filter) {
  if (!value) return;
  if (!filter || !filter->HasTemplate()) {
    *value = shown;
    return;
  }
  // An unfilled position gives its placeholder, so 555-____ becomes 555____.
  std::string raw;
  for (const FilterSlot& s : filter->Slots())
    if (s.kind == 0)
      for (int32_t p = s.first; p <= s.last && p < int32_t(shown.size()); ++p) raw.push_back(shown[size_t(p)]);
  *value = raw;
}

std::string ShowValueThroughFilter(const std::string& valueText, const CompiledFilter* filter, int32_t* caret) {
  if (!filter || !filter->HasTemplate()) return valueText;
  return MergeIntoTemplate(valueText, std::string(), filter, caret);
}

int16_t EntryDateStyle(const CompiledFilter* filter, const std::string& format) {
  constexpr int16_t kShortDate = 4, kFullYearDate = 7;
  // &9##/##/#### has 2 + 2 + 4 = 8 input positions and gives 7; &9##/##/## has 6 and gives 4.
  if (filter && filter->HasTemplate()) return FilterInputCount(filter) == 8 ? kFullYearDate : kShortDate;
  if (format.empty()) return kShortDate;
  const uint8_t first = uint8_t(format[0]);
  if (first == 7 || first == 15) return kFullYearDate;
  // A first byte below 0x20 is read as a code, so the length does not count then.
  if (first >= 0x20 && (format.size() == 7 || format.size() == 15)) return kFullYearDate;
  return kShortDate;
}
