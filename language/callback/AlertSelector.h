// AlertSelector: the engine's alert, through which the toolbox shows a message: the block's text
// (length-prefixed Mac Roman), shown until the user closes it.
#pragma once

#include "toolbox/values/EngineBlock.h"

// In a language process with a database open the attention alert; otherwise the toolbox's alert.
void ShowAlertSelector(EngineBlock& block);
