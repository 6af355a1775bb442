// VDockView: a view that places one content frame in the space its docked bars leave over. The
// bars (toolbars on the four sides, a status bar, a menu toolbar) are not built in this system:
// every side is empty, so the content fills the whole view; the side areas and the drawing mode are
// kept so that panels built on the dock lay out and draw as they will once bars exist.
#pragma once

#include <cstdint>

#include "toolbox/views/VView.h"

class VDockView : public VView {
 public:
  explicit VDockView(VFrame* parent = nullptr, const VShape* shape = nullptr);
  ~VDockView() override = default;

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void Draw(VPainter& painter) override;
  void SetVisible(bool visible) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  void IdleAll(bool mouseDown) override;

  // Lays the bars out and places the content; while the dock is invisible it waits until shown.
  void Layout();
  void PlaceContent();
  // Closes and deletes the previous content, keeps the frame (made as a child of the dock) and places it.
  void SetContent(VFrame* frame);
  VFrame* GetContent() const { return fContent; }
  // The toolbars of the five side lists plus the status bar.
  int32_t CountBars() const { return 0; }
  // While not 0 the dock draws nothing.
  void SetDrawMode(uint8_t mode) { fDrawMode = mode; }
  uint8_t GetDrawMode() const { return fDrawMode; }
  bool IsLayoutDeferred() const { return fLayoutDeferred != 0; }

 protected:
  // The content's rectangle inside the side areas.
  void ContentRect(int32_t* x, int32_t* y, int32_t* width, int32_t* height) const;

 private:
  int32_t fStatusBarHeight = 0;
  int32_t fTopHeight = 0;
  int32_t fBottomHeight = 0;
  int32_t fLeftWidth = 0;
  int32_t fRightWidth = 0;
  VFrame* fContent = nullptr;
  uint8_t fDrawMode = 0;
  uint8_t fLayoutPending = 0;
  uint8_t fLayoutDeferred = 0;
};
