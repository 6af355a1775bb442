// VToolbarDragger: follows a toolbar dragged by its grip. It frames an outline of the size the toolbar
// would take in the dock zone under the mouse (the four edges of the dock view) or floating outside them.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/graphics/VShape.h"
#include "toolbox/views/VDragger.h"

class VDockView;
class VToolBar;

class VToolbarDragger : public VDragger {
 public:
  VToolbarDragger(VDockView* dock, const VClic& press, VToolBar* toolbar);

  void BeginFeedback(VPainter& painter, int32_t* result) override;
  void TrackFeedback(VPainter& painter, VFrame* previous, VFrame* now, int32_t dx, int32_t dy,
                     int32_t* result) override;
  void EndFeedback(VPainter& painter, VFrame* drop, int32_t* result) override;
  void DrawFeedback(VPainter& painter, bool erasing) override;

  void SetFloatingOutline(const VRect& r) { fFloating = r; }
  void SetHorizontalOutline(const VRect& r) { fHorizontal = r; }
  void SetVerticalOutline(const VRect& r) { fVertical = r; }
  // Zone n is dock side n: left, top, right, bottom in that order.
  void AddZone(const VRect& zone) { fZones.push_back(zone); }
  void SetCurrentZone(uint8_t zone) { fZone = zone; }
  uint8_t GetCurrentZone() const { return fZone; }
  const VRect& GetOutline() const { return fOutline; }

 private:
  static bool Holds(const VRect& r, int32_t x, int32_t y) {
    return x >= r.GetLeft() && x < r.GetLeft() + r.GetWidth() && y >= r.GetTop() && y < r.GetTop() + r.GetHeight();
  }

  VDockView* fDock;
  VRect fOutline;
  VRect fFloating;
  VRect fHorizontal;
  VRect fVertical;
  std::vector<VRect> fZones;
  uint8_t fZone = 0;
};
