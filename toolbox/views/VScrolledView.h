// VScrolledView: a view whose contents are offset by a scroll origin, which the painter and the
// window positions of its children take off, over content of its own size. Its steps tell how far
// one line and one page scroll; a dragger scrolls it by them when the mouse leaves it, and its
// scroller keeps its bars in step with the origin and the content size.
#pragma once

#include <cstdint>

#include "toolbox/views/VView.h"

class VKeySwitch;

class VScrolledView : public VView {
 public:
  explicit VScrolledView(VFrame* parent = nullptr, const VShape* shape = nullptr) : VView(parent, shape) {}

  bool HasScrollOrigin() const override { return true; }
  void GetScrollOrigin(int32_t* x, int32_t* y) const override {
    *x = fOriginX;
    *y = fOriginY;
  }
  void GetMouseLocation(int32_t* x, int32_t* y) const override;
  void ShowTextMenu(VResourceFile* file, int16_t menuNumber, int32_t x, int32_t y, int32_t markedItem) override;
  // Points come in the view's own coordinates and go on in content coordinates.
  void MouseMoved(VClic& clic, bool entered) override;
  void TrackMouseStillDown(VClic& clic) override;
  void RouteWheel(VClic& clic) override;
  bool HandleClick(VClic& clic) override;
  VFrame* HitTest(const VPoint& point) override;
  VFrame* FindDropTarget(VDragger* drag, const VPoint& point) override;
  VFrame* FindClickTarget(const VPoint& point, bool needClickable) override;
  void Invalidate(int16_t mode) override;
  // In content coordinates.
  void InvalidateRect(int32_t x, int32_t y, int32_t width, int32_t height, int16_t mode) override;
  // The content and the children drawn at the scroll origin.
  void Paint(VPainter& painter) override;
  // Placed at the scroll origin, so that the children draw where they show.
  VPainter* GetPainter() override;
  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  void CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) override;

  // After those of VView.
  // The navigation keys become scroll requests to the parent; false for other keys.
  virtual bool HandleScrollKey(const VKeySwitch& key);
  virtual int32_t GetVerticalLineStep(bool) const { return 20; }
  virtual int32_t GetHorizontalLineStep(bool) const { return 20; }
  virtual int32_t GetHorizontalPageStep(bool) const { return GetWidth() - 10; }
  virtual int32_t GetVerticalPageStep(bool) const { return GetHeight() - 10; }
  // Clamped to the content size; with notify the scroller updates its bars (parameter: redraw mode).
  virtual void SetOrigin(int32_t x, int32_t y, bool notify, intptr_t parameter);
  void SetOriginX(int32_t x, bool notify, intptr_t parameter) { SetOrigin(x, fOriginY, notify, parameter); }
  void SetOriginY(int32_t y, bool notify, intptr_t parameter) { SetOrigin(fOriginX, y, notify, parameter); }
  // A following dimension is the view's own: nothing scrolls along it. The scroller lays out again.
  virtual void SetWidthFollowsView(bool follows);
  virtual void SetHeightFollowsView(bool follows);
  virtual void SetContentHeight(int32_t height, bool notify, intptr_t parameter);
  virtual void SetContentWidth(int32_t width, bool notify, intptr_t parameter);
  // -1 for a dimension that follows the view; with notify the parent hears of a change (-983).
  virtual void SetContentSize(int32_t width, int32_t height, bool notify, intptr_t parameter);
  virtual int32_t AdjustVerticalScroll(int32_t dy) { return dy; }
  virtual int32_t AdjustHorizontalScroll(int32_t dx) { return dx; }
  // The scroller placed the painter at the old origin; a derived view may draw with it.
  virtual void ScrollWithPainter(VPainter& painter, int32_t dx, int32_t dy);
  virtual void ShiftOrigin(int32_t dx, int32_t dy);
  // The bar's value, maximum and page for the axis; the origin is brought back inside the content.
  virtual void GetHorizontalScrollInfo(int32_t* value, int32_t* maximum, int32_t* page);
  virtual void GetVerticalScrollInfo(int32_t* value, int32_t* maximum, int32_t* page);
  // The part of a scroll amount that keeps the view inside its content.
  virtual int32_t ClampHorizontalScroll(int32_t dx);
  virtual int32_t ClampVerticalScroll(int32_t dy);

  void SetScrollPosition(int32_t x, int32_t y) {
    fOriginX = x;
    fOriginY = y;
    UpdateGlobalPosition(GetParent() && GetParent()->HasScrollOrigin());
  }
  void SetContentSize(int32_t width, int32_t height) {
    fContentWidth = width;
    fContentHeight = height;
  }
  bool GetWidthFollowsView() const { return fWidthFollowsView; }
  bool GetHeightFollowsView() const { return fHeightFollowsView; }
  int32_t GetContentWidth() const { return fContentWidth; }
  int32_t GetContentHeight() const { return fContentHeight; }

 private:
  int32_t fOriginX = 0;
  int32_t fOriginY = 0;
  int32_t fContentWidth = 0;
  int32_t fContentHeight = 0;
  bool fWidthFollowsView = false;
  bool fHeightFollowsView = false;
};
