/*
 * Makes Long8 values; copies and clones take the number and point at their own storage.
 */
#include "toolbox/values/VLong8.h"

VValue* VLong8InMem::Clone() const { return new VLong8(Get()); }

int32_t VLong8InMem::GetValueKind() const { return kValueLong8; }

VLong8::VLong8(int64_t value) : VLong8InMem(&fStorage, false) { fStorage = value; }

VLong8::VLong8(const VLong8& other) : VLong8(other.Get()) {}
