/*
 * Walks one line of text, stepping over embedded runs so that callers see plain characters only.
 * Peek, Next and AtEnd find their character through PlainAt, and Next alone moves the position;
 * NextMapped adds the substitution of one to three characters by one. Positions count raw units,
 * runs included, so they can be handed back to Since.
 */
#include "design/methods/CLex.h"

#include "design/methods/MethodTexts.h"

namespace {
bool IsRunStart(char16_t c) { return c <= 4; }
}  // namespace

char16_t SubstitutionResult(uint8_t result) {
  switch (result) {
    case kMacDagger: return u'\u2020';
    case kMacSection: return u'\u00A7';
    case kMacPlusMinus: return u'\u00B1';
    case kMacLessOrEqual: return u'\u2264';
    case kMacGreaterOrEqual: return u'\u2265';
    case kMacGuillemet: return u'\u00BB';
    case kMacQuoteLeft: return u'\u2018';
    case kMacLozenge: return u'\u25CA';
    default: return char16_t(result);
  }
}

// A unit c takes c + 2 units in all: a 1 at index 5 leads to index 8. A run cut short can lead
// past the end, so callers compare with >=.
int32_t CLex::PlainAt(int32_t at) const {
  const int32_t n = int32_t(fText.size());
  while (at < n && IsRunStart(fText[size_t(at)])) at += fText[size_t(at)] + 2;
  return at;
}

bool CLex::AtEnd() const { return PlainAt(fPosition) >= int32_t(fText.size()); }

int32_t CLex::Peek(char16_t* c, int32_t n) const {
  int32_t at = PlainAt(fPosition);
  for (int32_t i = 0; i < n && at < int32_t(fText.size()); ++i) at = PlainAt(at + 1);
  if (at >= int32_t(fText.size())) return 0;
  *c = fText[size_t(at)];
  // Skipped runs count in this distance; *c is left untouched when 0 is returned.
  return at - fPosition + 1;
}

bool CLex::Next(char16_t* c) {
  const int32_t at = PlainAt(fPosition);
  if (at >= int32_t(fText.size())) {
    fPosition = int32_t(fText.size());
    return false;
  }
  *c = fText[size_t(at)];
  fPosition = at + 1;
  return true;
}

void CLex::Skip(int32_t n) {
  char16_t c;
  for (int32_t i = 0; i < n && Next(&c); ++i) {
  }
}

bool CLex::NextMapped(char16_t* c) {
  if (!Next(c)) return false;
  char16_t second = 0, third = 0;
  const bool hasSecond = Peek(&second, 0) != 0;
  const bool hasThird = Peek(&third, 1) != 0;
  // These pairs spell operators, so the question mark must not be substituted before the parser
  // sees both characters.
  if (*c == u'?' && hasSecond && (second == u'?' || second == u'-' || second == u'+')) return true;
  uint8_t result;
  // -1 stands for a character beyond the end of the line.
  const int32_t used = Substitute(UnicodeToMac(*c), hasSecond ? UnicodeToMac(second) : -1,
                                  hasThird ? UnicodeToMac(third) : -1, &result);
  if (used > 0) {
    Skip(used - 1);
    *c = SubstitutionResult(result);
  }
  return true;
}

std::u16string CLex::Since(int32_t start) const {
  std::u16string out;
  for (int32_t at = PlainAt(start); at < fPosition; at = PlainAt(at + 1)) out.push_back(fText[size_t(at)]);
  return out;
}

bool CLex::IsSeparator(char16_t c, char16_t following) {
  switch (c) {
    case 0: case u'"': case u'#': case u'$': case u'%': case u'&': case u'(': case u')': case u'*': case u'+':
    case u'-': case u'/': case u';': case u'<': case u'=': case u'>': case u'?': case u'\\': case u'^': case u'`':
    case u'{': case u'|': case u'}': case u'~': case u'\u00A5': case u'\u00A7': case u'\u00B1': case u'\u00BB':
    case u'\u2018': case u'\u2020': case u'\u2264': case u'\u2265': case u'\u25CA': return true;
    // A single colon or bracket stays in a word: "a:b" is one word, "a:=b" ends after a.
    case u':': return following == u'=';
    case u'[': return following == u'[';
    case u']': return following == u']';
    default: return false;
  }
}
