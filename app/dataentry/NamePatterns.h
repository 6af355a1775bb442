// NamePatterns: names matched against patterns in which "*" stands for any run of characters
// (none included); every other character must equal the text's, byte for byte. Callers that want
// the comparison without regard to case map both texts first.
#pragma once

#include <string>

bool MatchPattern(const std::string& text, const std::string& pattern);
// The same with "?" standing for exactly one character.
bool MatchPatternWithJoker(const std::string& text, const std::string& pattern);
