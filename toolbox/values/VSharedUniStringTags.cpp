// VSharedUniString: the embedded tags of the method editor's styled lines (a code c of 0 to 4, c
// data characters and the code again, so that a tag can be skipped from either end), the markup
// tags of the quick report's templates, and the visible form of control characters.
#include <string>

#include "toolbox/values/VSharedUniString.h"

namespace {
// Walks strings with embedded tags, finds markup tags with their numbers and contents, and spells
// out control characters. The walks over embedded tags start at position 0 and jump a whole tag at
// a time, because a data character may look like a code and a position in the middle can't be
// judged by itself. FindTag locates one markup tag, and ExtractTagContent calls it twice, for the
// opening and then the closing tag. Methods that produce text collect it apart before assigning
// it.
constexpr char16_t kLastTagCode = 4;

bool IsTagCode(char16_t c) { return c <= kLastTagCode; }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
}  // namespace

int32_t VSharedUniString::SkipTags(int32_t index) const {
  int32_t length = GetLength();
  for (int32_t pos = 0; pos < length && pos <= index;) {
    if (!IsTagCode(fText[pos])) {
      ++pos;
      continue;
    }
    // A tag takes its code, that many data characters and the code again: code 2 covers 4
    // positions, code 0 covers 2.
    int32_t end = pos + fText[pos] + 2;
    // An index anywhere in the tag moves to just after it. If another tag begins there, the loop
    // meets it next and moves the index again, so a run of tags is skipped as one.
    if (index >= pos && index < end) index = end;
    pos = end;
  }
  return index;
}

// n counts from 0. With a tag 1, x, 1 followed by "AB", an n of 1 answers 4; an n beyond the
// visible characters answers the length.
int32_t VSharedUniString::IndexOfVisibleChar(int32_t n) const {
  int32_t seen = 0;
  for (int32_t pos = 0; pos < GetLength();) {
    if (IsTagCode(fText[pos])) {
      pos += fText[pos] + 2;
      continue;
    }
    if (seen++ == n) return pos;
    ++pos;
  }
  return GetLength();
}

int32_t VSharedUniString::CountVisibleCharsBefore(int32_t position) const {
  int32_t limit = position < GetLength() ? position : GetLength();
  int32_t count = 0;
  // A tag that begins before the limit is jumped whole, so a position inside it adds nothing: with
  // 1, x, 1, "A" position 2 gives 0 and position 4 gives 1.
  for (int32_t pos = 0; pos < limit;) {
    if (IsTagCode(fText[pos])) {
      pos += fText[pos] + 2;
      continue;
    }
    ++count;
    ++pos;
  }
  return count;
}

int32_t VSharedUniString::CountVisibleChars() const { return CountVisibleCharsBefore(GetLength()); }

int32_t VSharedUniString::FindCharOutsideTags(char16_t c, int32_t start) const {
  // The walk begins at 0 even for a later start, since start may lie inside a tag. Codes 0 to 4
  // are never found, as they always open a tag.
  for (int32_t pos = 0; pos < GetLength();) {
    if (IsTagCode(fText[pos])) {
      pos += fText[pos] + 2;
      continue;
    }
    if (pos >= start && fText[pos] == c) return pos;
    ++pos;
  }
  return -1;
}

int32_t VSharedUniString::FindCharOutsideTags(char16_t c) const { return FindCharOutsideTags(c, 0); }

void VSharedUniString::StripTags(VSharedUniString& out) const {
  // Collecting apart allows out to be this string itself.
  std::u16string visible;
  for (int32_t pos = 0; pos < GetLength();) {
    if (IsTagCode(fText[pos])) {
      pos += fText[pos] + 2;
      continue;
    }
    visible += fText[pos++];
  }
  out.Assign(visible.data(), int32_t(visible.size()));
}

// A candidate is the opening mark, "/" when closing, and the name (without case distinction);
// after the name an optional ";" with decimal digits (the number), then the closing mark.
int32_t VSharedUniString::FindTag(int32_t start, const char16_t* name, int32_t* length, bool closing,
                                  int32_t* number, bool commentForm) const {
  std::u16string opening = commentForm ? u"<!--" : u"<";
  if (closing) opening += u'/';
  opening += name;
  const std::u16string ending = commentForm ? u"-->" : u">";
  VSharedUniString probe(opening.data(), int32_t(opening.size()));
  for (int32_t at = FindTextNoCase(probe, start); at >= 0; at = FindTextNoCase(probe, at + 1)) {
    int32_t i = at + int32_t(opening.size());
    int32_t value = 0;
    int32_t separators = 0;
    bool rejected = false;
    for (; i < GetLength(); ++i) {
      char16_t c = fText[i];
      if (c == u';') {
        if (++separators > 1) rejected = true;
      } else if (IsDigit(c)) {
        // Digits directly after the name belong to a longer name, so a search for "row" passes
        // over "<row2>".
        if (separators == 0) rejected = true;
        value = value * 10 + (c - u'0');
      } else {
        break;
      }
      if (rejected) break;
    }
    // FindText answers i only if the closing mark stands right there, which also refuses "<rows>"
    // for "row". For "<row;12>" at 0, i is 7, the length 8 and the number 12; without a number it
    // is 0. The outputs are set only on success.
    if (rejected || FindText(ending.c_str(), i) != i) continue;
    *length = i + int32_t(ending.size()) - at;
    *number = value;
    return at;
  }
  return -1;
}

// Answers the position after the closing tag, -1 without an opening tag and -2 without a closing
// one. In "<b;3>hi</b>" the tags are at 0 and 7, the text is "hi", the number 3 and the answer 11.
// The first closing tag after the opening one ends the content, so tags of one name can't be
// nested.
int32_t VSharedUniString::ExtractTagContent(int32_t start, const char16_t* name, int32_t* number,
                                            VSharedUniString& text, bool commentForm) const {
  // This runs before the search, so text must not be the string being searched.
  text.MakeEmpty();
  int32_t openLength = 0;
  int32_t open = FindTag(start, name, &openLength, false, number, commentForm);
  if (open < 0) return -1;
  int32_t closeLength = 0;
  int32_t closeNumber = 0;
  int32_t close = FindTag(open + openLength, name, &closeLength, true, &closeNumber, commentForm);
  if (close < 0) return -2;
  text = Mid(open + openLength, close - open - openLength);
  return close + closeLength;
}

void VSharedUniString::ShowControlChars() {
  std::u16string out;
  bool changed = false;
  for (int32_t i = 0; i < GetLength(); ++i) {
    char16_t c = fText[i];
    // Zero is left as it is; a tab becomes "(9)".
    if (c >= 1 && c <= 31) {
      std::string code = "(" + std::to_string(int(c)) + ")";
      out.append(code.begin(), code.end());
      changed = true;
    } else {
      out += c;
    }
  }
  // Without a change nothing is assigned, and a shared buffer stays shared.
  if (changed) Assign(out.data(), int32_t(out.size()));
}
