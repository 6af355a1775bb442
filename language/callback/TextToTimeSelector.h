// TextToTimeSelector: selector 61, the language's reading of the block's text as a time, the
// seconds in its first field.
#pragma once

#include "toolbox/values/EngineBlock.h"

void TextToTimeSelector(EngineBlock& block);
