// The list box's column and header settings the property list shows beside their names and fonts:
// a column's colours, font colour and alignment, its formats, its width and sizing, and its entry
// settings (enterable, filter, lists); a header's title, width, font colour and alignment. Colours
// are in the painter's form (0x00BBGGRR), 0xFF000001 for automatic.
#pragma once

#include <cstdint>

#include "design/formobjects/ObjectProperties.h"

class VGridView;

// False for a property these do not hold.
bool GetGridPartProperty(const VGridView& grid, bool header, int32_t part, int32_t property, PropertyValue* value);
bool SetGridPartProperty(VGridView& grid, bool header, int32_t part, int32_t property, const PropertyValue& value);
