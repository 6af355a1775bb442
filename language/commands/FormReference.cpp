#include "language/commands/FormReference.h"

#include <algorithm>

int32_t SetFormNumberAndName(FormReference* reference, int16_t number, const unsigned char* name) {
  reference->formNumber = number;
  reference->name.clear();
  if (name && number != 0)
    reference->name.assign(reinterpret_cast<const char*>(name + 1), std::min<size_t>(name[0], kLongestFormName));
  return ++reference->useCount;
}
