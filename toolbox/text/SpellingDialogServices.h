// SpellingDialogServices: the spelling dialog a text-edit frame's own check runs in, which lies in
// toolbox/dialogs and is installed from there at start-up; without it a check shows nothing.
#pragma once

#include "toolbox/values/ServiceHook.h"

class VNLSAPISpellCheckerCom;

struct SpellingDialogServices {
  // Walks the holder's text in the dialog; false when no dialog could be shown.
  bool (*runDialog)(VNLSAPISpellCheckerCom* client);
};
template <>
const SpellingDialogServices ServiceHook<SpellingDialogServices>::kStandard;
