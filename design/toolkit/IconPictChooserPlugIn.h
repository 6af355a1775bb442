// IconPictChooserPlugIn: the panel that puts the picture library's chooser into the picture page's
// plug-in area "ext_ListImage": the chooser in a scroller, its edit messages and sort command handed
// to the page, and the drag of the selected picture into a form.
#pragma once

#include <cstdint>

#include "design/toolkit/PictLibChooser.h"
#include "toolbox/views/VDragDropProperties.h"
#include "toolbox/views/VPlugIn.h"

class VResLib;

class VIconPictChooserPlugIn1 : public VPlugIn {
 public:
  static constexpr int32_t kSelectionCommand = 325, kOpenCommand = 327;
  static constexpr int32_t kCellWidth = 80, kCellHeight = 82;
  static constexpr int32_t kSortCommand = 4010;
  static constexpr int32_t kDragStartDistance = 4;

  VIconPictChooserPlugIn1(VObject* dialog, const unsigned char* name, AreaCallData* data, PictLibChooserItems* items,
                          VResLib* store);

  void Draw(VPainter& painter) override { VPlugIn::Draw(painter); }
  bool MouseDown(VClic& clic) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  void DrawDropFeedback(VDragger* drag, int32_t state, int32_t, VPainter* painter, int32_t) override;
  void Drop(VDragger*, int32_t, int32_t) override {}
  VDragDropProperties* GetDragDropProperties() override { return &fProperties; }
  bool HandleCommand(VFrame* sender, int32_t code, intptr_t parameter) override;

  XPictLibChooser1* GetChooser() const { return fChooser; }
  // Whether a press followed by the moves starts a drag: the selected picture is not protected and
  // the mouse went at least 4 pixels from the press along one axis before the button was released.
  static bool MovedFarEnough(int32_t pressX, int32_t pressY, int32_t x, int32_t y);

 private:
  XPictLibChooser1* fChooser = nullptr;
  VDragDropProperties fProperties;
};
