#include "language/callback/TextToTimeSelector.h"

#include "toolbox/values/TimeTexts.h"

void TextToTimeSelector(EngineBlock& block) {
  int32_t seconds = 0;
  PStringToTime(block.text, &seconds);
  block.first = seconds;
}
