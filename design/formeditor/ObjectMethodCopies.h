// ObjectMethodCopies: an object's method copied with the object (a pasted object, a duplicated list-box
// column), so that each copy's method can be edited apart from the original's.
#pragma once

#include <cstdint>

// A copy of the method's code and comment under a new unused number; 0 when there is none to copy.
int16_t CopyObjectMethod(int16_t method);
