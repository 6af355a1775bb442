// ObjectMethods: the stored object methods of form objects, and their removal when the object that
// carried one is gone from its form.
#pragma once

#include <cstdint>

// Removes the method's code ('CCQ9') and comment ('CCHE') from the structure and closes, without
// saving, a method editor open on it; 0 does nothing. False when the structure could not be written.
bool DeleteObjectMethod(int16_t method);
