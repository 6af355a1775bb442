// AlertSelector: the engine's alert and confirmation, through which the toolbox and plug-ins show a
// message: the block's text (length-prefixed Mac Roman), shown until the user closes it.
#pragma once

#include "toolbox/values/EngineBlock.h"

// In a language process with a database open the attention alert; otherwise the toolbox's alert.
void ShowAlertSelector(EngineBlock& block);
// The confirmation of the message: second is 1 when it was accepted, 0 when it was declined.
void ShowConfirmSelector(EngineBlock& block);
