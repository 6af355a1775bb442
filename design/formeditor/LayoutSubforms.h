// LayoutSubforms: the subforms of the form in the layout window. Each shows, at its own size from the
// subform's top-left corner, the picture of the form it names (its list form, else its detail form)
// as the forms runtime draws that form, clipped to the subform; a subform with no such picture and
// no border is framed. Its scroll bars are drawn outside it, along the bottom and the right.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/values/ServiceHook.h"

class LayoutEditor;

// The picture (PICT data, header in host order) of the table's form whose 'FOQ9' has that number;
// empty when it cannot be drawn. The forms printing installs it.
struct SubformPreviewServices {
  std::vector<uint8_t> (*formPicture)(int16_t table, int16_t formNumber);
};
template <>
const SubformPreviewServices ServiceHook<SubformPreviewServices>::kStandard;

// Draws the subforms of the page shown (and of page 0) in the port of the layout window.
void DrawSubformObjects(LayoutEditor& editor);
