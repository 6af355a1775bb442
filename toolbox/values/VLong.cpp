/*
 * Makes Long values; a clone is a VLong with its own storage, whatever variable the source used.
 */
#include "toolbox/values/VLong.h"

VValue* VLongInMem::Clone() const { return new VLong(Get()); }

int32_t VLongInMem::GetValueKind() const { return kValueLong; }

VLong::VLong(int32_t value) : VLongInMem(&fStorage, false) { fStorage = value; }

VLong::VLong(const VLong& other) : VLong(other.Get()) {}
