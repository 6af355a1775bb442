// Base64Commands: a BLOB or text variable encoded to Base64 or decoded from it in place; the variable
// becomes a BLOB either way.
#pragma once

#include "platform/porting/TbMemory.h"

// A new handle with the Base64 text of the handle's bytes (a line feed after every 60 characters, none
// at the end) or with the bytes its Base64 text decodes to (nothing for a text that is no Base64);
// null only when memory runs out.
TbHandle Base64EncodeHandle(TbHandle bytes);
TbHandle DecodeBase64Handle(TbHandle text);

void RegisterBase64Commands();
