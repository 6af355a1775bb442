// MethodCodeServices: the loading of a project method's tokenised code, a service of the data-entry
// layer above the language core (which also reads it from a dialog's own resource file and tells
// the debugger). Without it the code is read from the structure's 'CCQ9' resource of the method's
// number and unpacked. ReadMethodCode: the code resource turned into an array of line handles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct MethodCodeServices {
  // The unpacked code, its signed line count and the resource's 8-byte head; null with a count of 0
  // when the method has no code.
  TbHandle (*loadMethodCode)(int16_t methodNumber, int16_t* lineCount, int32_t* header);
};
// Default-only: code read from a dialog's own resource file is not built; the structure's code resources serve.
template <>
const MethodCodeServices ServiceHook<MethodCodeServices>::kStandard;

inline TbHandle LoadMethodCode(int16_t methodNumber, int16_t* lineCount, int32_t* header) {
  return Installed<MethodCodeServices>().loadMethodCode(methodNumber, lineCount, header);
}

// The lines of a code resource: *lines a handle of |count| line handles (null for no lines). A
// resource shorter than its head, a line length of 0 or less, or one that runs past the end,
// disposes what was read and answers false with no lines (the memory error -1 for a bad line).
bool ReadMethodCode(const char* resource, int32_t size, TbHandle* lines, int16_t* lineCount, int32_t* header);
// The code of a method read from the structure's pseudo-resources and unpacked.
TbHandle LoadStructureMethodCode(int16_t methodNumber, int16_t* lineCount, int32_t* header);
// Writes the method's code resource from its tokenised lines (each a line handle: head and tokens):
// the rectangle's 8 bytes, the count (given negative, as the editor stores it), then per line its
// 16-bit length and its bytes. A number of 0, or of a resource that does not exist, gets a new
// unused number, answered in *methodNumber. False with the error in LastMemError (a line longer
// than a length word holds, no memory, or the resource not written).
// The code resource's bytes as SaveMethodCode writes them (a method file holds the same); false with
// the error in LastMemError when a line is empty or longer than a length word holds.
bool PackMethodCode(const TbHandle* lines, int16_t negativeCount, const int16_t rectangle[4], std::vector<char>* image);
bool SaveMethodCode(int16_t* methodNumber, const TbHandle* lines, int16_t negativeCount, const int16_t rectangle[4]);
