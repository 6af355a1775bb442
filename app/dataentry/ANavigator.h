// ANavigator: the navigation palette of an input form's entry: a strip along the window's left edge
// with picture buttons for the moves between records, the page steps, accept, cancel and delete,
// and the record counters (the current record's position and the selection's size). The entry
// asks it to draw, hands it the clicks in the strip, and after every change has it take the
// command states, a disabled button drawn with its third icon. A click answers the button's action.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolbox/graphics/VIcon.h"

class RecordEntryContext;
class VPainter;

class ANavigatorControl {
 public:
  explicit ANavigatorControl(int16_t top, int16_t left) : fTop(top), fLeft(left) {}
  virtual ~ANavigatorControl() = default;
  virtual void Draw(VPainter& painter) = 0;
  virtual int16_t TrackClick(int16_t, int16_t) { return 0; }
  virtual bool HitTest(int16_t, int16_t) const { return false; }
  // True when what it shows changed.
  virtual bool UpdateState(RecordEntryContext&, const uint8_t*) { return false; }
  bool Enabled() const { return fEnabled; }

 protected:
  int16_t fTop, fLeft;
  bool fEnabled = true;
};

class ANvPictureButton : public ANavigatorControl {
 public:
  ANvPictureButton(int16_t top, int16_t left, int16_t icon, uint8_t action);
  void Draw(VPainter& painter) override;
  int16_t TrackClick(int16_t v, int16_t h) override;
  bool HitTest(int16_t v, int16_t h) const override;
  bool UpdateState(RecordEntryContext& context, const uint8_t* states) override;
  uint8_t Action() const { return fAction; }

 private:
  VIcon fNormal, fDisabled;
  uint8_t fAction;
};

// What a record number shows.
enum : uint8_t { kShowSelectionSize = 0, kShowPosition = 1 };

class ANvRecordNumber : public ANavigatorControl {
 public:
  ANvRecordNumber(int16_t bottom, int16_t left, uint8_t shows) : ANavigatorControl(bottom, left), fShows(shows) {}
  void Draw(VPainter& painter) override;
  bool UpdateState(RecordEntryContext& context, const uint8_t* states) override;

 private:
  uint8_t fShows;
  int32_t fDrawn = -42;  // so that the first check asks for drawing
  int32_t fValue = -3;
};

class ANavigator {
 public:
  virtual ~ANavigator() = default;
  // Builds the controls; the width of the strip.
  virtual int16_t BuildControls() = 0;
  virtual int16_t MinimumHeight() const { return 0; }
  void Attach(RecordEntryContext* context);
  // The states taken from the context; true when the strip must be drawn again.
  bool UpdateNavigator();
  void DrawNavigator(VPainter& painter, int16_t height);
  int16_t ClickNavigator(int16_t v, int16_t h);
  int16_t Width() const { return fWidth; }
  const std::vector<std::unique_ptr<ANavigatorControl>>& Controls() const { return fControls; }

 protected:
  std::vector<std::unique_ptr<ANavigatorControl>> fControls;

 private:
  RecordEntryContext* fContext = nullptr;
  int16_t fWidth = 0;
};

// The input form's palette.
class ANv_Page : public ANavigator {
 public:
  int16_t BuildControls() override;
  int16_t MinimumHeight() const override;
};

std::unique_ptr<ANavigator> CreateNavigator(RecordEntryContext* context);
