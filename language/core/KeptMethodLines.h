// KeptMethodLines: the runner's table of the lines of code that its owner holds between calls (a
// form's method), so that the lines are read, decoded and compiled once for all the calls of that
// code instead of at each call. The table is lent to every call running the code at once while no
// line holds a breakpoint marker, else to one call at a time (a call nested in it reads its own).
// A breakpoint set while the debugger shows a call running the lines is found by the runner when
// the debugger gives the call back; one written between calls is found when the table is next lent.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/porting/TbTypes.h"

class MethodLines;

class KeptMethodLines {
 public:
  KeptMethodLines();
  ~KeptMethodLines();
  KeptMethodLines(const KeptMethodLines&) = delete;
  KeptMethodLines& operator=(const KeptMethodLines&) = delete;

  // The table over that code (lineCount as the code's loader gave it) for one call, made on first
  // use; null when the call is to read the lines for itself.
  MethodLines* Lend(TbHandle code, int16_t lineCount);
  // Ends a loan Lend answered (null: none).
  void GiveBack(MethodLines* lines);
  // The owner lets its code go (code and count emptied): the table goes with it, and the code is
  // disposed of, at once, or when the last call running it ends.
  void DisposeCode(TbHandle* code, int16_t* lineCount);
  bool OnLoan() const { return fLoans > 0; }

 private:
  struct Table;
  std::unique_ptr<Table> fTable;    // over the owner's code
  std::unique_ptr<Table> fRetired;  // over code let go while a call ran it
  int32_t fLoans = 0;               // of the one or the other
};
