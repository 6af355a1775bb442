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
extern uint64_t& gPseudoResChangeStamp;
inline void NotePseudoResourceChange() { ++gPseudoResChangeStamp; }
inline uint64_t PseudoResourceChangeStamp() { return gPseudoResChangeStamp; }

// The handles of loaded data the files gave out (a look-up's answer, a handle added or announced
// changed), whose holders may write into them without a word. A cache of what a resource holds may
// trust the change stamp alone for a handle never given out, and compares the bytes of the others.
// The count moves on whenever a handle is first marked, so an answer of WasPseudoResourceHandedOut
// holds while the count stands.
void NotePseudoResourceHandedOut(TbHandle data);
bool WasPseudoResourceHandedOut(TbHandle data);
// A block its file disposes of: a later handle under its address is another one.
void ForgetPseudoResourceHandOut(TbHandle data);
// The one way a file frees a block it loaded: its hand-out mark forgotten first, the block freed and
// the entry left empty, the change stamp moved on. A block equal to `kept` (a handle the caller goes
// on holding) is only let go, not freed.
void DisposeLoadedBlock(TbHandle* block, TbHandle kept = nullptr);
extern uint64_t& gPseudoResHandOuts;
inline uint64_t PseudoResourceHandOuts() { return gPseudoResHandOuts; }
inline TbHandle HandOutPseudoResource(TbHandle data) {
  NotePseudoResourceHandedOut(data);
  return data;
}
// GetPseudoResource for such a cache: the handle it answers is not marked by this look-up (it is
// when anything else had it, or got it during the look-up); every other hand-out in it is.
TbHandle GetPseudoResourceForCache(TbTypeCode type, int16_t id, bool includeProtected);

// Empties the register; the pseudo-resource manager's set-up does it once at start-up.
void ResetResourceChanges();
