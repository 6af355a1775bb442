#include "toolbox/values/PointerValueServices.h"

namespace {

// Without the view toolbox there are no pointer values: no block, the language value stays undefined.
TbHandle NoPointerHandle(const VValue&) { return nullptr; }

}  // namespace

template <>
const PointerValueServices ServiceHook<PointerValueServices>::kStandard = {.pointerToHandle = NoPointerHandle};

TbHandle PointerValueToHandle(const VValue& pointer) {
  return Installed<PointerValueServices>().pointerToHandle(pointer);
}
