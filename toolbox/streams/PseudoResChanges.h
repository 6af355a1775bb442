// PseudoResChanges: the change register of design resources. Every resource that a pseudo-resource
// file marks changed is counted here under its type and id for the whole run of the program, so
// that the forms runtime can tell whether a form or a method's code changed since it last looked.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

void NoteResourceChange(TbTypeCode type, int16_t id);
uint16_t ResourceChangeCount(TbTypeCode type, int16_t id);  // 0 when never changed

// One stamp for every open file: moved on by each change of a map (an add, a removal, a file opened,
// closed or switched), of a resource's loaded data (a change, a refresh, a purge, a detach, data
// taken from the server) and of the chain of files. Unchanged, every handle a look-up answered
// before is still the resource the same look-up would answer now, so a caller may keep it.
inline uint64_t gPseudoResChangeStamp = 1;
inline void NotePseudoResourceChange() { ++gPseudoResChangeStamp; }
inline uint64_t PseudoResourceChangeStamp() { return gPseudoResChangeStamp; }

// Empties the register; the pseudo-resource manager's set-up does it once at start-up.
void ResetResourceChanges();
