// AListView: the framed place of a list that its window draws; the lists that keep their own items
// derive from it.
#pragma once

#include "toolbox/dialogs/AView.h"

constexpr uint32_t kViewKindList = TbFourCC("List");

class AListView : public AView {
 public:
  AListView() {
    fKind = kViewKindList;
    fFocusable = 1;
    fFrameStyle = kFrameBevel;
  }
};
