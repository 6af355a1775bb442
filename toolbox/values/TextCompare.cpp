/*
 * Compares byte texts by looking bytes up in two tables, one giving a byte's form, the other its
 * rank. WildcardMatch lets '@' in the pattern stand for any run of bytes, CompareByTwoTables
 * orders without wildcards, and CompareWithSharpS expands both texts and then picks one of the two
 * by the language's shared tables. The case, normalizing and date routines stand apart from these
 * and lean on the porting layer.
 */
#include "toolbox/values/TextCompare.h"

#include <vector>

#include "toolbox/values/DateArithmetic.h"
#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbText.h"
#include "toolbox/values/TextComparisonTables.h"
#include "toolbox/values/VDate.h"

namespace {
constexpr uint8_t kWildcard = '@';
constexpr uint8_t kSharpS = 0xA7;
constexpr int32_t kMaxValidYear = 22000;

// The matcher: a resume point after the last '@' lets a failed run start again one byte further.
class WildcardMatch {
 public:
  WildcardMatch(const uint8_t* text, int32_t textLength, const uint8_t* pattern, int32_t patternLength,
                const uint8_t* fold, const uint8_t* order)
      : fText(text), fPattern(pattern), fTextLength(textLength), fPatternLength(patternLength), fFold(fold),
        fOrder(order), fEndsOnly(LanguageTextTables().wildcardAtEndsOnly) {}

  int32_t Run() {
    for (;;) {
      // Tested before the end of the text, so that "ab@" still matches "ab": the '@' may stand for
      // nothing.
      if (fJ < fPatternLength && IsWildcard(fJ)) {
        fSeen = true;
        fResumePattern = ++fJ;
        fResumeText = fI;
        if (fJ == fPatternLength) return kTextsEqual;
        Skip();
        continue;
      }
      if (fI == fTextLength) return TextRanOut();
      // Text is left over. After an '@' the pattern's tail must end with the text, so the run
      // starts again: "@b" against "bab" matches the first b, resumes at byte 1 and matches the
      // last.
      if (fJ == fPatternLength) {
        if (!fSeen) return kTextGreater;
        Resume();
        continue;
      }
      uint8_t a = fFold[fText[fI]], b = fFold[fPattern[fJ]];
      // Up to the first '@' the ranks decide, and two forms of equal rank pass as a match; after
      // it only equal forms do.
      if (!fSeen) {
        if (fOrder[a] > fOrder[b]) return kTextGreater;
        if (fOrder[a] < fOrder[b]) return kTextSmaller;
        ++fI, ++fJ;
      } else if (a == b) {
        ++fI, ++fJ;
      } else {
        Resume();
      }
    }
  }

 private:
  bool IsWildcard(int32_t j) const {
    // With fEndsOnly an '@' inside the pattern, as in "a@b", is an ordinary byte.
    return fPattern[j] == kWildcard && (!fEndsOnly || j == 0 || j == fPatternLength - 1);
  }
  // Passes over text bytes until one whose form is that of the pattern byte after the '@'.
  void Skip() {
    while (fI < fTextLength && fFold[fText[fI]] != fFold[fPattern[fJ]]) ++fI;
  }
  // With "@ab" against "aab" the first run fails at byte 1; the start moves from 0 to 1, the
  // pattern goes back to "ab", and the run succeeds. fResumeText grows by one each time, which
  // ends the loop.
  void Resume() {
    fI = ++fResumeText;
    fJ = fResumePattern;
    Skip();
  }
  int32_t TextRanOut() const {
    if (fJ == fPatternLength || (fJ == fPatternLength - 1 && IsWildcard(fJ))) return kTextsEqual;
    // Length alone decides: "ab" against "abc" is smaller (2 <= 3), "abcde" against "@xy" is
    // greater (5 > 3).
    return fTextLength <= fPatternLength ? kTextSmaller : kTextGreater;
  }

  const uint8_t* fText;
  const uint8_t* fPattern;
  int32_t fTextLength, fPatternLength;
  const uint8_t* fFold;
  const uint8_t* fOrder;
  bool fEndsOnly;
  int32_t fI = 0, fJ = 0;
  bool fSeen = false;
  int32_t fResumePattern = 0, fResumeText = 0;
};

std::vector<uint8_t> ExpandSharpS(const uint8_t* text, int32_t length) {
  std::vector<uint8_t> out;
  out.reserve(size_t(length) * 2);
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] == kSharpS) {
      out.push_back('s');
      out.push_back('s');
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}
}  // namespace

int32_t MatchWildcardByTables(const uint8_t* text, int32_t textLength, const uint8_t* pattern, int32_t patternLength,
                              const uint8_t* foldTable, const uint8_t* orderTable) {
  return WildcardMatch(text, textLength, pattern, patternLength, foldTable, orderTable).Run();
}

// Rank breaks a tie only after forms and lengths agree: if a and A share a form, "A" against "ab"
// is smaller by length, whatever the ranks.
int32_t CompareByTwoTables(int32_t firstLength, int32_t secondLength, const uint8_t* equivalenceTable,
                           const uint8_t* orderTable, const uint8_t* first, const uint8_t* second) {
  int32_t common = firstLength < secondLength ? firstLength : secondLength;
  for (int32_t i = 0; i < common; ++i) {
    if (equivalenceTable[first[i]] != equivalenceTable[second[i]])
      return orderTable[second[i]] < orderTable[first[i]] ? kTextGreater : kTextSmaller;
  }
  if (firstLength != secondLength) return firstLength > secondLength ? kTextGreater : kTextSmaller;
  for (int32_t i = 0; i < common; ++i) {
    if (orderTable[first[i]] != orderTable[second[i]])
      return orderTable[second[i]] < orderTable[first[i]] ? kTextGreater : kTextSmaller;
  }
  return kTextsEqual;
}

int32_t CompareWithSharpS(int32_t firstLength, const uint8_t* first, const uint8_t* second, int32_t secondLength,
                          bool noWildcard) {
  std::vector<uint8_t> a = ExpandSharpS(first, firstLength);
  std::vector<uint8_t> b = ExpandSharpS(second, secondLength);
  const TextComparisonTables& t = LanguageTextTables();
  int32_t na = int32_t(a.size()), nb = int32_t(b.size());
  // The lengths are those of the expanded texts. The noWildcard argument counts only with the sort
  // tables in force.
  if (!t.sortTablesInForce) return MatchWildcardByTables(a.data(), na, b.data(), nb, t.foldTable, t.orderTable);
  if (noWildcard) return CompareByTwoTables(na, nb, t.sortEquivalence, t.sortOrder, a.data(), b.data());
  return MatchWildcardByTables(a.data(), na, b.data(), nb, t.sortEquivalence, t.sortOrder);
}

uint8_t UpperChar(uint8_t c) {
  unsigned char text[2] = {1, c};
  TbChangeCase(text, kTbUpperCase);
  return text[1];
}

uint8_t LowerChar(uint8_t c) {
  unsigned char text[2] = {1, c};
  TbChangeCase(text, kTbLowerCase);
  return text[1];
}

void NormalizeText(uint8_t* text, int32_t length) {
  LanguageTextTables().normalizedLength = TbNormalizeText(text, length);
}

bool IsValidDate(const DateRec* date) {
  if (IsEmptyDate(*date)) return true;
  if (LanguageTextTables().nativeTextServices) {
    TbDateTimeRec back{};
    TbLongSecondsToDate(DateToLongSeconds(*date), &back);
    // 30 February fails here: no number of seconds converts back to it.
    return back.year == date->year && back.month == date->month && back.day == date->day;
  }
  if (date->year < 0 || date->year > kMaxValidYear || date->month < 1 || date->month > 12 || date->day < 1) return false;
  // The month is within 1 to 12 by now, so DaysInMonth is asked only for real months.
  return date->day <= DaysInMonth(date->month, date->year);
}
