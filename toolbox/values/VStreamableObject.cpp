/*
 * Takes no bytes from the stream and adds none, so a class without overrides leaves its position
 * alone.
 */
#include "toolbox/values/VStreamableObject.h"

int32_t VStreamableObject::ReadContent(VStreamVIT&, int32_t) { return 0; }

int32_t VStreamableObject::WriteContent(VStreamVIT&) const { return 0; }
