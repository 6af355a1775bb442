// FormSizes: the size of a form and of each of its pages, from the form's size values (a positive
// value is the size, 0 or a negative margin the objects' extent less the margin), its size object and
// its limits. The entry window is sized and limited by them.
#pragma once

#include <cstdint>

#include "forms/runtime/FormSizeRule.h"
#include "forms/runtime/RuntimeObjectRecord.h"

class VFormContext;

// The form measured over the chain by the forms runtime's rule: only a form record is measured
// (false otherwise).
bool FormSize(const FormRecord& form, const ObjectChain& objects, int16_t* width, int16_t* height);
// A page's width and height, page 0's objects counted with it.
int16_t PageWidth(int16_t page, const VFormContext& context);
int16_t PageHeight(int16_t page, const VFormContext& context);
// The greatest over the pages; 0 without a form.
int16_t WidestPageWidth(const VFormContext& context);
int16_t TallestPageHeight(const VFormContext& context);
