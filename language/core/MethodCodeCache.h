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

#include "platform/porting/TbTypes.h"

class MethodLines;
struct KeptCode;

struct LentCode {
  TbHandle code = nullptr;
  int16_t lineCount = 0;
  int32_t header[2] = {0, 0};
  int16_t methodNumber = 0;
  MethodLines* lines = nullptr;  // null for code loaded for this call alone; the runner is handed them
  KeptCode* kept = nullptr;      // the cache's entry of the code on loan, which stays while it is
};

struct LanguageTask;

// The code of the project method of that number, as LoadMethodCode answers it, for the running
// process (task: its record, when the caller holds it).
LentCode BorrowMethodCode(int16_t methodNumber);
LentCode BorrowMethodCode(int16_t methodNumber, const LanguageTask* task);
// Ends the loan: kept code goes back to the cache, other code is disposed.
void ReturnMethodCode(LentCode& lent);
