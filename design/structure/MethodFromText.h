// MethodFromText: a project method made, or replaced, from a text whose lines end with a carriage
// return (Mac Roman), as the web-services wizard writes its proxy methods: each line tokenised by the
// method editor's tokeniser, the code and the method list written to the structure, which takes them
// to the server as it takes every changed resource.
#pragma once

#include <cstdint>
#include <string>

enum : int16_t { kMethodMade = 0, kMethodNotMade = 1 };

// The name is cut to 30 characters. kMethodNotMade when the name or the text is missing or a line
// cannot be tokenised (nothing is written then).
int16_t CreateMethodFromText(const std::string& name, const std::string& text, bool openInEditor);
