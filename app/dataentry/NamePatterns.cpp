// The greedy walk with one remembered star: on a mismatch the last "*" takes one more character,
// so the match costs at most text length x pattern length steps.
#include "app/dataentry/NamePatterns.h"

namespace {

bool Match(const std::string& text, const std::string& pattern, bool joker) {
  size_t t = 0, p = 0;
  size_t star = std::string::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && (pattern[p] == text[t] || (joker && pattern[p] == '?'))) {
      ++p;
      ++t;
    } else if (star != std::string::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchPattern(const std::string& text, const std::string& pattern) { return Match(text, pattern, false); }

bool MatchPatternWithJoker(const std::string& text, const std::string& pattern) { return Match(text, pattern, true); }
