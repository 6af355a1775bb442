// VScrollBar: a scroll bar the toolbox draws itself: arrows, track and thumb are look elements of
// the frame's look, so the bar takes its appearance. Its scroller sets its range and value; when
// the user works an arrow, the track or the thumb, the bar asks its parent to scroll (-989, -988)
// and never changes its own value: the parent's scrolling sets it.
#pragma once

#include <cstdint>

#include "toolbox/views/VFrame.h"

enum : int32_t {  // the parts of a bar
  kBarNone = 0,
  kBarBackwardArrow = 1,
  kBarForwardArrow = 2,
  kBarPageBackward = 3,
  kBarPageForward = 4,
  kBarThumb = 5,
  kBarBackground = 6,
  kBarThemed = 7,  // the whole bar as one element
};

class VScrollBar : public VFrame {
 public:
  VScrollBar(VFrame* parent, bool horizontal, bool small);

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void SetLookKind(int16_t kind) override;
  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;

  // After those of VFrame.
  virtual void SetActive(bool active, int16_t mode);

  void SetValue(int32_t value, int16_t mode);  // clamped to 0 .. maximum
  void SetPage(int32_t page, int16_t mode);
  void SetMaximum(int32_t maximum, int16_t mode);  // never below 0
  void SetDisabled(bool disabled);
  int32_t GetValue() const { return fValue; }
  int32_t GetMaximum() const { return fMaximum; }
  int32_t GetPage() const { return fPage; }
  int32_t GetThumbLength() const { return fThumbLength; }
  int32_t GetFreeTrack() const { return fFreeTrack; }
  bool IsActive() const override { return fActive; }
  bool IsDisabled() const { return fDisabled; }
  bool IsHorizontal() const { return fHorizontal; }
  int32_t GetPressedPart() const { return fPressedPart; }

  void ComputeThumb();
  // Left, top, right, bottom in the bar.
  void GetThumbBounds(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) const;
  bool HasRoomForThumb() const;
  int32_t HitPart(int32_t x, int32_t y) const;
  void DrawPart(VPainter& painter, int32_t part);

 private:
  int32_t Length() const { return fHorizontal ? GetWidth() : GetHeight(); }
  int32_t Thickness() const { return fHorizontal ? GetHeight() : GetWidth(); }
  int32_t Metric(int32_t number) const;
  void GetThumbSpan(int32_t* start, int32_t* end) const;
  void RedrawNow();
  int32_t StepFor(int32_t part) const;
  void Apply(int32_t amount);

  int32_t fMaximum = 0;
  int32_t fValue = 0;
  int32_t fPage = 0;
  int32_t fThumbLength = 0;
  int32_t fFreeTrack = 0;
  uint8_t fPressedPart = kBarNone;
  bool fHorizontal;
  bool fActive = false;
  bool fDisabled = false;
  bool fDoubleArrows = false;
  bool fSmall;
};
