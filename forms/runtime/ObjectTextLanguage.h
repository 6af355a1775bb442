// ObjectTextLanguage: a form object given a language identifier keeps its text in the Macintosh
// character set of that language, so every path between its bytes and the characters it shows (its
// drawing, the editor's text in and out, a key typed without an editor) goes through the manager of
// that language. An object without one (0) uses the program's own set, as every text of a form does.
#pragma once

#include <cstdint>
#include <string>

class VString;

// The object's bytes as characters.
void ObjectTextToString(int32_t languageId, const std::string& text, VString& out);
// The characters as the object's bytes, at most `longest` of them.
std::string ObjectTextFromString(int32_t languageId, const VString& text, size_t longest);
// A character typed in the program's own set, in the object's set; empty when that set has none.
std::string ObjectTypedCharacter(int32_t languageId, uint8_t character);
