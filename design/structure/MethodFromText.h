// MethodFromText: a project method made from a text whose lines end with a carriage return (Mac
// Roman), as the web-services wizard writes its proxy methods: each line tokenised by the method
// editor's tokeniser, the code and the method list written to the structure, which takes them to the
// server as it takes every changed resource; the method filed into the current group of methods.
#pragma once

#include <cstdint>
#include <string>

enum : int16_t { kMethodMade = 0, kMethodNotMade = 1, kMethodNotOpened = 2 };

// The name is cut to 30 characters. kMethodNotMade when the name or the text is missing, a line
// cannot be tokenised, or a method has the name already (said in an alert): nothing is written then.
// With openInEditor the method opens in the method editor; kMethodNotOpened when it could not.
int16_t CreateProjectMethodFromText(const std::string& name, const std::string& text, bool openInEditor);
