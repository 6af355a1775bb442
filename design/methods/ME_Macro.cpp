/*
 * Builds macros and keeps them in an array that stores bare pointers but owns the objects behind
 * them. Removal therefore frees the macro as well as its slot, and a pointer from MacroAt is valid
 * only until then.
 */
#include "design/methods/ME_Macro.h"

#include <string>

#include "design/methods/DesignMethodsState.h"
#include "design/methods/MacroTags.h"

namespace {

bool ContainsSelectionElement(const VSharedUniString& text) {
  const std::u16string body(text.GetText(), size_t(text.GetLength()));
  return FindElement(body, kMacroSelection, true, 0).found;
}

}  // namespace

ME_Macro::ME_Macro(const VSharedUniString& n, const VSharedUniString& k, const VSharedUniString& t,
                   bool notTypeAhead, bool isHidden)
    : name(n), text(t), key(k) {
  usesSelection = ContainsSelectionElement(text) ? 1 : 0;
  // A macro whose text uses the selection is kept out of type-ahead whatever the caller asked.
  notInTypeAhead = (usesSelection || notTypeAhead) ? 1 : 0;
  hidden = isHidden ? 1 : 0;
}

// The base array knows only pointers, so the macros must be freed here.
ME_MacroArray::~ME_MacroArray() { DeleteAll(); }

ME_Macro* ME_MacroArray::MacroAt(int32_t index) const {
  if (index < 0 || index >= fCount) return nullptr;
  ME_Macro* macro = nullptr;
  GetAt(index, &macro);
  return macro;
}

void ME_MacroArray::DeleteAt(int32_t index) {
  // Outside the array MacroAt gives null, and deleting null does nothing.
  delete MacroAt(index);
  if (index >= 0 && index < fCount) VArray::DeleteAt(index);
}

void ME_MacroArray::DeleteAll() {
  for (int32_t i = 0; i < fCount; ++i) delete MacroAt(i);
  VArray::DeleteAll();
}

bool ME_MacroArray::AddMacro(ME_Macro* macro) {
  if (Add(&macro) >= 0) return true;
  delete macro;
  return false;
}

int32_t ME_MacroArray::VisibleMacroIndex(int32_t n) const {
  // n drops only at visible macros: with the second of three hidden, n = 2 returns index 2.
  for (int32_t i = 0; i < fCount; ++i)
    if (!MacroAt(i)->hidden && --n == 0) return i;
  return -1;
}

void MacroArrayDeleter::operator()(ME_MacroArray* macros) const { delete macros; }

ME_MacroArray* TheMacros() { return TheDesignMethodsState().macros.get(); }
