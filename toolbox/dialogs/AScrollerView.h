// AScrollerView: a scroll bar of the window framework, attached below or at the right of the view
// it scrolls (its owner). The porting layer has no control records, so the bar keeps its value and
// range itself and draws its arrows, track and thumb; each move asks the owner first (AView::Scroll)
// and takes the value the owner leaves.
#pragma once

#include <cstdint>

#include "toolbox/dialogs/AView.h"

constexpr uint32_t kViewKindVerticalBar = TbFourCC("vScr");
constexpr uint32_t kViewKindHorizontalBar = TbFourCC("hScr");

class AScrollerView : public AView {
 public:
  AScrollerView();

  bool InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) override;
  void DrawContent() override;
  void Click(TbPoint point, uint16_t modifiers, bool mouseUp) override;
  void SetValue(int32_t value) override;
  int32_t GetValue() override { return fValue; }
  bool GetRegion(TbRegion*) override { return false; }

  virtual int32_t GetMinimum() { return fMinimum; }
  virtual int32_t GetMaximum() { return fMaximum; }
  virtual void SetRangeAndStep(int32_t first, int32_t maximum, int32_t step);
  virtual void SetRange(int32_t first, int32_t maximum);
  virtual void ScrollByPart(int16_t part, int32_t amount);

  void SetOwner(AView* owner) { fOwner = owner; }
  AView* GetOwner() const { return fOwner; }
  bool IsVertical() const { return fBounds.bottom - fBounds.top > fBounds.right - fBounds.left; }
  int16_t PartAt(TbPoint point) const;
  TbRect ThumbRect() const;

 private:
  void TrackThumb(TbPoint start);

  AView* fOwner = nullptr;
  int32_t fValue = 0;
  int32_t fMinimum = 0;
  int32_t fMaximum = 0;
};
