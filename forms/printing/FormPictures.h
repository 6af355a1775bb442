// FormPictures: the picture of a table's form as the forms runtime draws it, which a label prints
// in place of its objects when it names a layout form, and which the print-form chooser previews.
#pragma once

#include <cstdint>
#include <vector>

// The picture (PICT data) of the form whose 'FOQ9' has that number, drawn at its own size; empty
// when the form cannot be read or drawn.
std::vector<uint8_t> MakeFormPicture(int16_t table, int16_t formNumber);
