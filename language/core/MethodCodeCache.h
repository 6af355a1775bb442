// MethodCodeCache: the unpacked code of project methods kept between their calls, with the runner's
// table of its lines (their kinds, locks and decoded forms). A call borrows the code of a method and
// gives it back when it ends. The code resource is looked up again only when the pseudo-resource
// manager's change stamp moved; the kept code is lent only while the resource holds exactly the
// bytes it was unpacked from, to every call running
// the method at once (a recursion shares its decoded lines) unless a line holds a breakpoint marker
// (then to one call at a time, a recursive call unpacking its own), and it is dropped when a call
// wrote into a line's head (a consumed marker), so every call starts from what the resource holds. When another
// subsystem installed its own loading of method code, every call loads and disposes its code.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "language/core/LanguageTask.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLines.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/streams/PseudoResChanges.h"

// An entry with calls running it is never released nor erased, so a loan may hold on to it.
struct KeptCode {
  std::vector<char> image;  // the resource's bytes the code was unpacked from
  TbHandle resource = nullptr;  // the handle the last look-up answered
  uint64_t stamp = 0;           // the manager's change stamp at that look-up
  // The files' count of handles given out when the resource's handle was last looked for among
  // them, and whether it was.
  uint64_t handOuts = UINT64_MAX;
  bool givenOut = true;
  TbHandle code = nullptr;
  int16_t lineCount = 0;
  int32_t header[2] = {0, 0};
  std::unique_ptr<MethodLines> lines;
  bool markers = false;  // whether the lines hold breakpoint markers, as they did when unpacked
  int32_t loans = 0;  // calls running it now: more than one only for code without breakpoint markers
};

// The kept code of the methods, by number.
struct MethodCodeCache {
  std::unordered_map<int16_t, KeptCode> methods;
  size_t bytes = 0;                 // of the images kept
  // The methods called last, by the low bits of their numbers, found without hashing; cleared
  // whenever a method leaves the map (its node goes with it).
  struct Recent {
    int16_t number = 0;
    KeptCode* kept = nullptr;
  };
  Recent recent[64];
};

struct LentCode {
  TbHandle code = nullptr;
  int16_t lineCount = 0;
  int32_t header[2] = {0, 0};
  int16_t methodNumber = 0;
  MethodLines* lines = nullptr;  // null for code loaded for this call alone; the runner is handed them
  KeptCode* kept = nullptr;      // the cache's entry of the code on loan, which stays while it is
};

// The code of the project method of that number, as LoadMethodCode answers it, for the running
// process (task: its record, when the caller holds it).
LentCode BorrowMethodCode(int16_t methodNumber);
inline LentCode BorrowMethodCode(int16_t methodNumber, const LanguageTask* task);
// Ends the loan: kept code goes back to the cache, other code is disposed.
inline void ReturnMethodCode(LentCode& lent);

// The method lent last while the stamp and the count of hand-outs stood where they stand and its
// handle was given out to nobody: borrowed again at once (a recursion, a loop calling one method)
// while both stand. Cleared whenever a kept method is released or leaves the map.
extern LastLentCode& gLastLentCode;

// The debugger wrote a mark into a line of that code: the kept code it is now lends to one call at a
// time, and the runner checks its lines.
void NoteMethodCodeMarked(TbHandle code);

// BorrowMethodCode past the method lent last, and ReturnMethodCode past a loan of kept code that
// leaves it as it was: apart, so that the common loans take no registers.
[[gnu::noinline]] LentCode BorrowLookedUp(int16_t methodNumber, const LanguageTask* task);
[[gnu::noinline]] void ReturnKeptCode(LentCode& lent);

// The decoded lines are read-only while the code runs, so every call running the method at once
// (a recursion) walks the same lines; only code whose line heads hold breakpoint markers, which a
// call consumes by writing into its own copy, is lent to one call at a time.
inline bool MayLend(const KeptCode& kept) { return kept.loans == 0 || !kept.markers; }

inline void Lend(KeptCode& kept, LentCode& lent) {
  ++kept.loans;
  lent.code = kept.code;
  lent.lineCount = kept.lineCount;
  lent.header[0] = kept.header[0];
  lent.header[1] = kept.header[1];
  lent.lines = kept.lines.get();
  lent.kept = &kept;
}

// Code read from the program's own resources is not the structure's, which the cache keeps.
inline bool CachesCode(const LanguageTask* task) {
  return Installed<MethodCodeServices>().loadMethodCode == LoadStructureMethodCode && !task->localResources;
}

inline LentCode BorrowMethodCode(int16_t methodNumber, const LanguageTask* task) {
  if (KeptCode* last = gLastLentCode.kept;
      last && gLastLentCode.number == methodNumber && gLastLentCode.stamp == PseudoResourceChangeStamp() &&
      gLastLentCode.handOuts == PseudoResourceHandOuts() && MayLend(*last) && *last->resource && CachesCode(task)) {
    LentCode lent;
    lent.methodNumber = methodNumber;
    Lend(*last, lent);
    return lent;
  }
  return BorrowLookedUp(methodNumber, task);
}

inline void ReturnMethodCode(LentCode& lent) {
  KeptCode* kept = lent.kept;
  if (lent.lines && kept && kept->lines.get() == lent.lines && (kept->loans > 1 || !lent.lines->HeadWritten())) {
    --kept->loans;
    lent = LentCode{};
    return;
  }
  ReturnKeptCode(lent);
}
