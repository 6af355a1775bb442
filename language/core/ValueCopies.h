// ValueCopies: copying values by the ownership rules of the language: a record copy shares the
// handles of its source (exactly one of the two may be disposed later), a deep copy duplicates
// them; a failed duplicate leaves the target undefined, never holding a handle twice.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

// The target gets the source's tag and payload and shares its handles; the marker stays the
// target's, except for the kinds copied as their raw stored form (3, 7, 12, 27 to 29).
void CopyValueRecord(const LangValue& source, LangValue& target);
// Disposes the target, then copies the source with new copies of all its handles.
void CopyValue(const LangValue& source, LangValue& target);
// The bytes of the handles the value owns.
int32_t GetValueMemorySize(const LangValue& value);
// The target handle made to hold a copy of the source's bytes (resized or created); an empty or
// null source releases the target and sets it to null. False on a memory error.
bool CopyHandleContents(TbHandle* target, TbHandle source);
