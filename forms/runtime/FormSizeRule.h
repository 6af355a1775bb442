// FormSizeRule: the size of a form over its objects, the one rule the form's window and the page
// sizes of data entry follow. Each direction has a size value: a positive one is the size, 0 or a
// negative one the objects' extent with that many pixels of margin. A named size object gives the
// extent by its own far edge, the margin added; named and missing, the objects' extent + 5.
#pragma once

#include <cstdint>
#include <vector>

#include "forms/runtime/RuntimeObjectRecord.h"

// Automatic sizes start from these.
constexpr int16_t kFormSizeStart = 5;

// The size value of a direction: the form's own size, or its automatic margin (0 or negative).
int16_t FormSizeValue(const FormRecord& form, bool vertical);
// The form measured over the objects (a resizable direction held within the form's limits unless it
// has none), each at least kFormSizeStart.
void MeasureForm(const FormRecord& form, const std::vector<const RuntimeObjectRecord*>& objects, int16_t* width,
                 int16_t* height);
