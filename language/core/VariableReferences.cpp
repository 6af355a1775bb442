/*
 * Reads and writes variables through the running task's element context, which is shared state:
 * each access by reference first loads scope and indexes into it, and the lookups by name then
 * take them from there. An array element is reached by fetching the whole variable, picking or
 * replacing the element and, for a write, storing the whole back. The typed setters share one
 * read, release, fill and write sequence and differ only in how they fill the value.
 */
#include "language/core/VariableReferences.h"

#include <cstring>

#include "language/core/ArrayElements.h"
#include "language/core/CommandCall.h"
#include "language/core/EvaluatorParts.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/ValueConversions.h"
#include "language/core/ValueCopies.h"
#include "language/core/ValueTexts.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

void Undefined(LangValue& value) {
  value.tag = kLangUndefined;
  value.array = LangArrayPayload{0, nullptr, 0};
}

void UseReference(const VariableRef& ref) { SetElementContext(ref.scope, ref.element, ref.secondElement); }

// The element context names no element any more: the variable of the name with the digits.
void FallBackToDigits(unsigned char* name) {
  LanguageTask* task = CurrentLanguageTask();
  if (!task->suppressNonArrayError) RaiseMethodError(kErrorNotAnArray);
  // Must precede the reset below, which wipes the index: name v with element 3 becomes v3, and the
  // caller then goes on with it as a whole variable.
  AppendElementDigits(name, task->element);
  task->element = -1;
}

// A typed setter: read, release the old contents (not those of a row), fill, write back.
template <typename Fill>
void SetThrough(const VariableRef& ref, Fill fill) {
  LangValue value;
  GetReferencedVariable(ref, value);
  bool element = ref.element != -1;
  bool row = element && IsLangArrayType(value.tag);
  // Kept because fill sets its own tag: some setters choose the new kind by the former one.
  uint8_t old = value.tag;
  if (!row) DisposeValue(value);
  fill(value, old);
  SetReferencedVariable(ref, value);
  // With no element, the variable itself now holds these handles, so they must survive.
  if (element) DisposeValue(value);
}

}  // namespace

void MakeVariableRef(const ValueReference& block, VariableRef& ref) {
  CutVariableName(block.name, ref.name);
  ref.element = block.element;
  // No second index is taken from the block, so the reference names at most a whole row, never an
  // element in it.
  ref.secondElement = -1;
  ref.scope = block.scope;
  ref.callLevel = block.frame;
}

void SetElementContext(uint8_t scope, int32_t element, int32_t secondElement) {
  LanguageTask* task = CurrentLanguageTask();
  task->elementScope = scope;
  task->element = element;
  task->secondElement = secondElement;
}

void GetVariableOrElement(const unsigned char* name, LangValue& value, int32_t callLevel) {
  LanguageTask* task = CurrentLanguageTask();
  unsigned char used[32];
  CutVariableName(name, used);
  if (task->element != -1) {
    LangValue whole;
    GetNamedVariable(task->elementScope, used, whole, callLevel);
    if (TakesElementIndex(whole.tag)) {
      GetArrayElement(whole, task->element, task->secondElement, true, value);
      return;
    }
    FallBackToDigits(used);
  }
  GetNamedVariable(task->elementScope, used, value, callLevel);
}

void SetVariableOrElement(const unsigned char* name, LangValue& value, int32_t callLevel) {
  LanguageTask* task = CurrentLanguageTask();
  unsigned char used[32];
  CutVariableName(name, used);
  if (task->element != -1) {
    LangValue whole;
    GetNamedVariable(task->elementScope, used, whole, callLevel);
    if (TakesElementIndex(whole.tag)) {
      SetArrayElement(whole, value);
      // SetArrayElement worked on the fetched whole, so it has to go back under the same name and
      // scope.
      SetNamedVariable(task->elementScope, used, whole, callLevel);
      return;
    }
    FallBackToDigits(used);
  }
  SetNamedVariable(task->elementScope, used, value, callLevel);
}

void GetReferencedVariable(const VariableRef& ref, LangValue& value) {
  UseReference(ref);
  GetVariableOrElement(ref.name, value, ref.callLevel);
}

void SetReferencedVariable(const VariableRef& ref, LangValue& value) {
  UseReference(ref);
  SetVariableOrElement(ref.name, value, ref.callLevel);
}

void ReadCurrentElement(const LangValue& array, LangValue& value) {
  const LanguageTask* task = CurrentLanguageTask();
  GetArrayElement(array, task->element, task->secondElement, true, value);
}

void ClearFetchedValue(const VariableRef& ref, LangValue& value) {
  if (ref.element != -1 && !IsLangArrayType(value.tag)) DisposeValue(value);
  // For a whole variable only this local view is emptied; the handles still belong to the
  // variable.
  Undefined(value);
}

bool SetReferencedVariableConverting(const VariableRef& ref, const LangValue& value, bool allowBooleans) {
  UseReference(ref);
  if (ref.element == -1) {
    return StoreVariableConverting(nullptr, ref.scope, ref.name, value, allowBooleans, true);
  }
  LangValue element;
  // The present element is read for its kind, which the new value must convert to; on failure
  // nothing is written and only this copy is released.
  GetReferencedVariable(ref, element);
  if (!ConvertValueToKind(value, element, allowBooleans)) {
    DisposeValue(element);
    return false;
  }
  SetReferencedVariable(ref, element);
  DisposeValue(element);
  return true;
}

void SetReferencedVariableText(const VariableRef& ref, const unsigned char* text) {
  SetThrough(ref, [&](LangValue& v, uint8_t old) {
    // SetValueText branches on the tag, so it is set first.
    v.tag = old == kLangFixedString ? kLangFixedString : kLangText;
    SetValueText(text, v);
  });
}

void SetReferencedVariableTextHandle(const VariableRef& ref, TbHandle text) {
  SetThrough(ref, [&](LangValue& v, uint8_t old) {
    int32_t size = text ? TbGetHandleSize(text) : 0;
    if (old == kLangFixedString) {
      v.tag = kLangFixedString;
      // The text is cut to the smaller of capacity and 255: 300 bytes into capacity 80 give 80
      // characters, and a null handle gives none.
      int32_t n = size < v.fixed.capacity ? size : v.fixed.capacity;
      if (n > 255) n = 255;
      unsigned char t[256];
      t[0] = uint8_t(n < 0 ? 0 : n);
      if (t[0] > 0) std::memcpy(t + 1, *text, t[0]);
      SetValueText(t, v);
      return;
    }
    v.tag = kLangText;
    v.text = LangTextPayload{0, nullptr};
    if (!text) return;
    TbHandle copy = nullptr;
    DuplicateMemHandle(text, &copy);
    // The length field has 16 bits, so a text of 40000 bytes states 32767 characters. A failed
    // copy leaves the empty text set above.
    if (copy) v.text = LangTextPayload{int16_t(size > INT16_MAX ? INT16_MAX : size), copy};
  });
}

void SetReferencedVariableLong(const VariableRef& ref, int32_t number) {
  SetThrough(ref, [&](LangValue& v, uint8_t old) {
    // Only a value that was a long stays one; any other kind is handed on as a real, so 5 becomes
    // 5.0.
    if (old == kLangLong) {
      v.tag = kLangLong;
      v.longValue = number;
    } else {
      v.tag = kLangReal;
      v.real = number;
    }
  });
}

void SetReferencedVariableReal(const VariableRef& ref, double number) {
  SetThrough(ref, [&](LangValue& v, uint8_t) {
    v.tag = kLangReal;
    v.real = number;
  });
}

void SetReferencedVariableTime(const VariableRef& ref, int32_t seconds) {
  SetThrough(ref, [&](LangValue& v, uint8_t) {
    v.tag = kLangTime;
    v.longValue = seconds;
  });
}

void SetReferencedVariableBoolean(const VariableRef& ref, bool on) {
  SetThrough(ref, [&](LangValue& v, uint8_t) {
    v.tag = kLangBoolean;
    v.boolean = on ? 1 : 0;
  });
}

void SetReferencedVariableDate(const VariableRef& ref, int16_t day, int16_t month, int16_t year) {
  SetThrough(ref, [&](LangValue& v, uint8_t) {
    v.tag = kLangDate;
    v.date = LangDatePayload{day, month, year};
  });
}
