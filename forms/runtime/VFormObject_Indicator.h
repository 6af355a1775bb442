// VFormObject_Indicator: the indicators (active kinds 12 and 13 bars, 14 dial) and button grids
// (kind 22), drawn by the form's look from the bound variable's value. An indicator's range comes
// from its format (minimum;maximum;third;step;flags;display format); an enterable one takes the
// value under the mouse: across a horizontal bar, up a vertical one, around the dial (its top half
// from the minimum on the left to the maximum on the right), rounded to the step and stored as the
// variable's type takes it; flags of 32 and up send the data-change event at each change. A button
// grid's format gives its columns and rows; a click stores the cell's number (from 1, row by row)
// when it differs and raises the click event.
#pragma once

#include <cstdint>

#include "forms/runtime/VFormObject.h"

class VFormObject_Indicator : public VFormObject {
 public:
  using VFormObject::VFormObject;

  void Draw(VPainter& painter) override;
  // A button grid drawn by the look with its variable's value as the chosen cell: a real rounded,
  // a long or 64-bit integer as it is, any other type none.
  void DrawButtonGridObject(VPainter& painter);
  int32_t ButtonGridValue() const;
  bool IsInteractive() const override;
  void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) override;
  // An enterable indicator follows the mouse while the button is down.
  bool WantsMouseStillDown() const override { return fTracking; }
  void MouseStillDown(int16_t v, int16_t h) override { TrackIndicator(v, h); }
  void MouseUp(int16_t v, int16_t h) override;
  // The mouse at (v, h) of the window, the button still down: the value under it is stored.
  void TrackIndicator(int16_t v, int16_t h);
  // A press on a button grid: the cell under it chosen; true when the value changed.
  bool TrackButtonGrid(int32_t clickCount, int16_t v, int16_t h);

  // The value an indicator takes with the mouse at (v, h) of the window.
  double IndicatorValueAt(int16_t v, int16_t h) const;
  // The cell of a button grid at (v, h) of the window, 0 outside.
  int32_t GridCellAt(int16_t v, int16_t h) const;
  bool IsButtonGrid() const { return GetRecord()->kind == kActiveButtonGrid; }

 private:
  void StoreIndicatorValue(double value);
  bool fTracking = false;
};

// The dial's angle, 0 at the top and growing clockwise, of (v, h) in the rectangle, in degrees.
double DialAngle(const ObjectRect& rect, int16_t v, int16_t h);
