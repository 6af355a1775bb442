// MacroExpansion: a macro's text with its placeholder elements replaced (the selection, the date and
// time, the user names, the method's name, a clipboard) and its method-call element run in a process
// of its own, whose variables decide what the call inserts. The caret element stays for the caller.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/VSharedUniString.h"

// What a macro reads of the method it is inserted into.
class MacroDocument {
 public:
  virtual ~MacroDocument() = default;
  virtual VSharedUniString MethodName() const = 0;
  virtual VSharedUniString SelectedText() const = 0;  // hidden runs removed
  virtual VSharedUniString WholeText() const = 0;     // hidden runs removed
  virtual VSharedUniString SlotText(int16_t slot) const = 0;  // clipboard slot 0 to 9
};

// Actions a method call answers through "_action".
enum : int32_t {
  kMacroInsertNothing = 0,
  kMacroInsertText = 1,
  kMacroInsertBlob = 2,
  kMacroReplaceMethodByText = 3,
  kMacroReplaceMethodByBlob = 4,
};

VSharedUniString ExpandMacro(const VSharedUniString& macroText, const VSharedUniString& selected,
                             const MacroDocument& document, bool noMethodCall, bool* replaceMethod);

// Runs the call in a process named "Macro_Call" and waits for it to end; the text it answers.
VSharedUniString MacroCall(const std::u16string& call, const MacroDocument& document, int32_t* action);
