// ME_Macro: one macro of the macros files, a named piece of method text with placeholder elements,
// and ME_MacroArray, the program's one list of them (owned, in file order). The list lives in the
// folder's state; MacroFiles.h reads it from the files.
#pragma once

#include <cstdint>

#include "toolbox/values/VArray.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VSharedUniString.h"

class ME_Macro : public VObject {
 public:
  ME_Macro(const VSharedUniString& name, const VSharedUniString& key, const VSharedUniString& text,
           bool notInTypeAhead, bool hidden);
  ~ME_Macro() override = default;

  VSharedUniString name;
  VSharedUniString text;
  VSharedUniString key;  // the word type-ahead matches
  uint8_t usesSelection = 0;
  uint8_t notInTypeAhead = 0;
  uint8_t hidden = 0;  // not in the macro menu nor the macro list
};

class ME_MacroArray : public VArray {
 public:
  ME_MacroArray() : VArray(int16_t(sizeof(ME_Macro*)), 16, 0) {}
  ~ME_MacroArray() override;

  void DeleteAt(int32_t index) override;
  void DeleteAll() override;

  // Takes the macro; false (and the macro deleted) when it could not be added.
  bool AddMacro(ME_Macro* macro);
  ME_Macro* MacroAt(int32_t index) const;  // null outside the array
  // The index of the n-th (from 1) macro that is not hidden, -1 when none.
  int32_t VisibleMacroIndex(int32_t n) const;
};

// The program's macros, null until the first method editor loads them.
ME_MacroArray* TheMacros();
