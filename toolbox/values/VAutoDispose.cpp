/*
 * Disposes of fPointer through fManager, skipping the call when it is null.
 */
#include "toolbox/values/VAutoDispose.h"

VAutoDispose::~VAutoDispose() {
  if (fPointer) ManagerOrDefault(fManager)->DisposePtr(fPointer);
  fPointer = nullptr;
  fManager = nullptr;
}
