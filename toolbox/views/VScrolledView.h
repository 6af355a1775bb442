// VScrolledView: a view whose contents are offset by a scroll origin, which the painter and the
// window positions of its children take off, over content of its own size. Its steps tell how far
// one line and one page scroll; a dragger scrolls it by them when the mouse leaves it.
#pragma once

#include <cstdint>

#include "toolbox/views/VView.h"

class VScrolledView : public VView {
 public:
  explicit VScrolledView(VFrame* parent = nullptr, const VShape* shape = nullptr) : VView(parent, shape) {}

  bool HasScrollOrigin() const override { return true; }
  void GetScrollOrigin(int32_t* x, int32_t* y) const override {
    *x = fOriginX;
    *y = fOriginY;
  }

  // After those of VView.
  virtual int32_t GetVerticalLineStep(bool) const { return 20; }
  virtual int32_t GetHorizontalLineStep(bool) const { return 20; }
  virtual int32_t GetHorizontalPageStep(bool) const { return GetWidth() - 10; }
  virtual int32_t GetVerticalPageStep(bool) const { return GetHeight() - 10; }

  void SetScrollPosition(int32_t x, int32_t y) {
    fOriginX = x;
    fOriginY = y;
    UpdateGlobalPosition(GetParent() && GetParent()->HasScrollOrigin());
  }
  void SetContentSize(int32_t width, int32_t height) {
    fContentWidth = width;
    fContentHeight = height;
  }
  int32_t GetContentWidth() const { return fContentWidth; }
  int32_t GetContentHeight() const { return fContentHeight; }

 private:
  int32_t fOriginX = 0;
  int32_t fOriginY = 0;
  int32_t fContentWidth = 0;
  int32_t fContentHeight = 0;
};
