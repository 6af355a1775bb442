// PseudoResChanges: the change register of design resources. Every resource that a pseudo-resource
// file marks changed is counted here under its type and id for the whole run of the program, so
// that the forms runtime can tell whether a form or a method's code changed since it last looked.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

void NoteResourceChange(TbTypeCode type, int16_t id);
uint16_t ResourceChangeCount(TbTypeCode type, int16_t id);  // 0 when never changed

// Empties the register; the pseudo-resource manager's set-up does it once at start-up.
void ResetResourceChanges();
