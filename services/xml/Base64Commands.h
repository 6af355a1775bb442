// Base64Commands: a BLOB or text variable encoded to Base64 or decoded from it in place; the variable
// becomes a BLOB either way.
#pragma once

void RegisterBase64Commands();
