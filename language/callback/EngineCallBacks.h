// EngineCallBacks: the services that the toolbox asks of the engine through its call-back entry,
// and the engine's side of them. So far the language's conversion of a text to a time.
#pragma once

#include <cstdint>

struct EngineBlock;
class VString;

// The text, cut to a length-prefixed string of at most 82 bytes, read as a time by the language:
// the number of seconds.
int32_t ConvertTextToTime(const VString& text);
// Selector 61: reads the block's text as a time into its first field.
void TextToTimeSelector(EngineBlock& block);
