// EngineCallBacks: the services that the toolbox asks of the engine through its call-back entry:
// the language's conversion of a text to a time.
#pragma once

#include <cstdint>

class VString;

// The text, cut to a length-prefixed string of at most 81 characters, read as a time by the
// language: the number of seconds; 0 when the engine does not answer.
int32_t ConvertTextToTime(const VString& text);
