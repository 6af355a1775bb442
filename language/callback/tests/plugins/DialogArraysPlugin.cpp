// DialogArraysPlugin: a plug-in as the tests build one that reaches a dialog's array variables: each
// block the test gives it goes to the program's entry as a plug-in's own call would.
#include <cstdint>

#include "toolbox/values/EngineBlock.h"

using Entry = void (*)(int16_t selector, EngineBlock* block);

extern "C" __attribute__((visibility("default"))) void Q9Pack(int32_t, void*, int32_t*, void*) {}

extern "C" __attribute__((visibility("default"))) void CallDialogSelector(Entry entry, int16_t selector,
                                                                          EngineBlock* block) {
  entry(selector, block);
}
