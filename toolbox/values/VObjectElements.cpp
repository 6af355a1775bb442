#include "toolbox/values/VObjectElements.h"

#include "toolbox/values/VValue.h"

void DeleteObjectElements(VArrayValue& array, int32_t first, int32_t count, int32_t limit) {
  int32_t last = int32_t(int64_t(first) + count - 1 < limit ? first + count - 1 : limit);
  for (int32_t n = first < 1 ? 1 : first; n <= last; ++n) delete array.DetachElementObject(n);
}

void CloneObjectElements(VArrayValue& array) {
  for (int32_t n = 1; n <= array.GetCount(); ++n) {
    auto* object = dynamic_cast<VValue*>(array.DetachElementObject(n));
    if (object) array.SetElementObject(object->Clone(), n);
  }
}
