// XmlCommandValues: the XML commands' parameters as texts and texts back into the caller's variables,
// by the kind of each: numbers read and written in the language's form, a BLOB as its bytes. Texts
// here are in the language's characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/core/CommandCall.h"

std::string ParamToText(CommandCall& call, int16_t n);
bool ParamToBoolean(CommandCall& call, int16_t n);
// Into the field or variable of parameter n, converted to its type (texts cut to what a text holds).
void StoreTextInParam(CommandCall& call, int16_t n, const std::string& text);
void SetResultLanguageText(CommandCall& call, const std::string& text);
// The texts appended after the elements the text array of parameter n holds.
void AppendToTextArray(CommandCall& call, int16_t n, const std::vector<std::string>& texts);
// The native path a language text names: a text with "/" is a path as it stands, any other the
// system's path of a document; *exists (when asked) whether a file is there. The case of the text is
// kept: the host's names tell their letters apart.
std::string ParamPathToNative(const std::string& text, bool* exists = nullptr);
// UTF-8 in the language's characters.
std::string LanguageText(const std::string& utf8);
