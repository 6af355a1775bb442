// DialogStyleTable: the style table 'Styl' 804 that fits the system's dialogs to the platform's interface
// font. Its first entry names the font and size the forms were drawn in; the second (classic look) or the
// third (themed look) gives what their texts take instead. Read bounded by the resource's size: a table
// too short for three entries changes nothing.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/DialogContexts.h"

constexpr TbTypeCode kStyleTableType = TbFourCC("Styl");
constexpr int16_t kDialogStyleTable = 804;

// False when the bytes hold no first sheet with three entries.
bool ParseDialogStyleTable(const uint8_t* bytes, int32_t size, bool classic, DialogStyleSwap* swap);
// Every static text and variable object of the dialog's form in the first entry's font and size takes
// the chosen entry's.
void ApplyStyleTable(DialogContext* context);
