// ObjectCommandSteps: what one object command does to one object. The walker calls a step once per
// object of the form that the command's target names, in the form's object order, with the
// command's data block, a new-value flag and an output the steps share.
#pragma once

#include <cstdint>

#include "language/commands/FormCommandServices.h"

class VFormContext;
class VFormObject;

using ObjectCommandStep = void (*)(VFormObject& object, void* data, bool newValue, int32_t* output);

// The number of objects the step was called for (0 without a context).
int32_t ForEachMatchingFormObject(VFormContext* context, const FormObjectDesignation& target, ObjectCommandStep step,
                                  void* data, bool newValue, int32_t* output);

// data: left, top, right and bottom (int32_t[4]) widened to the object's rectangle.
void UnionObjectBounds(VFormObject& object, void* data, bool newValue, int32_t* output);
// data: a length-prefixed text of 256 bytes that the first object's title (its format for an active
// object) fills; output: set to 1 by it, and later objects are passed over.
void GetObjectFormatStep(VFormObject& object, void* data, bool newValue, int32_t* output);
// output: 1 default, 2 left, 3 right, 4 centre from the object's alignment code; other codes leave it.
void GetObjectAlignmentStep(VFormObject& object, void* data, bool newValue, int32_t* output);
// data: start and end (int32_t[2]), 1-based, from the first object being entered; output set to 1 by
// it, and later objects are passed over.
void GetObjectSelectionStep(VFormObject& object, void* data, bool newValue, int32_t* output);
void RedrawObjectStep(VFormObject& object, void* data, bool newValue, int32_t* output);
// newValue: the object's area is to be drawn again (it is invalidated); without it nothing.
void InvalidateObjectStep(VFormObject& object, void* data, bool newValue, int32_t* output);
// The spell check of the area being typed in, its corrected text taken back; output: 1 when a check
// ran (an object not being entered, or spelling unavailable, leaves it).
void SpellCheckObjectStep(VFormObject& object, void* data, bool newValue, int32_t* output);
// data: a FormObjectChange whose values are the new rectangle (newValue) or offsets to add to the
// left and top (and, when it resizes, to right and bottom); output: 1 when the object changed.
void MoveObjectStep(VFormObject& object, void* data, bool newValue, int32_t* output);

// The colours of a foreground and a background palette index as 0xRRGGBB: 0 to 7 the 8-colour table
// (black and white exchanged for the background), from 256 the 256-colour palette; -1 and -2 for
// none (1000 and 1001).
void PaletteIndexToRGB(int32_t foreIndex, int32_t backIndex, int32_t* foreRGB, int32_t* backRGB);
