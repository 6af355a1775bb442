// PicturePageForm: the form the picture page program drops a picture on: a table's empty form open
// in the layout window, placed clear of the page, and the objects of the form as it was stored.
#pragma once

#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

// A table with an empty form of one page, opened in the layout window; false when it did not open.
bool OpenEmptyForm();
// The layout window moved below the page (or beside it); the line "form X Y" with the screen point
// of the form where the picture is to be dropped.
std::string ShowFormBeside(const TbRect& page);
// The layout window closed (a changed form saved), then "placed" and, for each object of the stored form, "kind K picture N at L T size W H".
std::vector<std::string> StoredFormLines();
