// DialogStyles: the system's style table for dialogs ('Styl' 804 of the program's resources), which
// gives the font and size a dialog's texts were designed in and the font, size and style they take on
// this machine. A 'Styl' is one style sheet: a 32-byte name, a 16-bit word, the count of its 68-byte
// entries (a length-prefixed font name in 64 bytes, two bytes, the size and the style bits), the
// count bounded by the resource's size.
#pragma once

#include "forms/runtime/RuntimeObjectRecord.h"

constexpr int16_t kDialogStyleTable = 804;

// Every static text and active object of every page in the table's first font and size takes the
// font and size of its third entry, with that entry's style bits added; nothing without the table. It
// works on the form record as the dialog loads it, before the record is its context's form.
void ApplyStyleTable(FormRecord& form);
