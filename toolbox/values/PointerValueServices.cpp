#include "toolbox/values/PointerValueServices.h"

namespace {

// Without the view toolbox there are no pointer values: no block, the language value stays undefined.
TbHandle NoPointerHandle(const VValue&) { return nullptr; }

PointerValueServices gPointerValues{NoPointerHandle};

}  // namespace

void InstallPointerValueServices(const PointerValueServices& services) { gPointerValues = services; }

TbHandle PointerValueToHandle(const VValue& pointer) { return gPointerValues.pointerToHandle(pointer); }
