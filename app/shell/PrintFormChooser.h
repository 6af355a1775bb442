// PrintFormChooser: the "ChooseFormatPrint" dialog File > Print shows first: the forms of the table
// in a list (each marked when it is the table's default output or input form), the chosen form's
// preview beside it; the form accepted becomes the process's output form of the table.
#pragma once

#include <cstdint>

struct DialogContext;
struct HierList;

// One item per form of the table whose form resource can be read, its place in the table's list as
// the item's reference, sorted by name.
void FillFormList(HierList* list, int16_t table);
// True when the user accepted a form, which is then the process's output form of the table.
bool ChooseFormatPrint(int16_t table);
// The chooser while it is open, else null.
DialogContext* OpenPrintFormChooser();
