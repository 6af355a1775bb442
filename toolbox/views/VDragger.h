// VDragger: follows the mouse while its button is held after a click. It finds the frame under the
// mouse through its drop locator, scrolls a view when the mouse leaves it, keeps the cursor, and
// leaves the feedback to the derived dragger: BeginFeedback at the start, TrackFeedback at every
// step, EndFeedback at the release. A dragger lives for one drag.
#pragma once

#include <cstdint>

#include "platform/display/DisplayWindow.h"
#include "platform/host/HostGdiTypes.h"
#include "toolbox/views/VClic.h"

class VDropFrameLocator;
class VFrame;
class VPainter;
class VRegion;
class VScrolledView;

// Where the feedback may be drawn.
enum : int16_t {
  kDragClipSource = 0,
  kDragClipWindow = 1,
  kDragClipWorkArea = 2,
  kDragClipScreen = 3,
};

// The coordinates that GetStartPoint and GetDropPosition answer in.
enum : int16_t {
  kDragInWindow = 1,
  kDragInTopWindow = 2,
  kDragOnScreen = 3,
};

class VDragger : public VObject {
 public:
  VDragger();
  VDragger(VFrame* source, const VClic& clic);
  ~VDragger() override;
  VDragger(const VDragger&) = delete;
  VDragger& operator=(const VDragger&) = delete;

  // In slot order.
  virtual void BeginFeedback(VPainter& painter, int32_t* result) = 0;
  virtual void TrackFeedback(VPainter& painter, VFrame* previous, VFrame* now, int32_t dx, int32_t dy,
                             int32_t* result) = 0;
  virtual void EndFeedback(VPainter& painter, VFrame* drop, int32_t* result) = 0;
  virtual VPainter* CreatePainter(HDC dc);
  virtual void DrawFeedback(VPainter&, bool) {}
  virtual void ScrollTarget(VPainter& painter, int32_t dx, int32_t dy);
  virtual VFrame* LocateFrame(HWND window, const VPoint& point);

  // Runs the drag until the button is released; answers what the feedback left in its result.
  int32_t Track();
  // A drag starts once the mouse is the distance from the press along one axis (screen points).
  static bool MovedToDrag(int32_t pressX, int32_t pressY, int32_t x, int32_t y, int32_t distance);
  // Waits while the button stays down for the mouse to move that far from the press; false when the
  // button was released first.
  static bool WaitForDragStart(int32_t pressX, int32_t pressY, int32_t distance);

  void SetDropLocator(VDropFrameLocator* locator);
  VDropFrameLocator* GetDropLocator() const { return fDropLocator; }
  void SetFeedbackRegion(VRegion* region);
  VRegion* GetFeedbackRegion() const { return fFeedbackRegion; }
  void SetClipMode(int16_t mode) { fClipMode = mode; }
  int16_t GetClipMode() const { return fClipMode; }
  void SetAutoScroll(VScrolledView* view, bool lockHorizontal, bool lockVertical);
  void SetWatchedKeys(bool ctrl, bool alt, bool shift);
  void SetDragCursor(int32_t cursor);
  void SetDropFrame(VFrame* frame, const VPoint& point);
  VFrame* GetDropPoint(VPoint& point) const;
  VFrame* GetStartScreenPoint(VPoint& point) const;
  void GetMoveSinceStart(int32_t* dx, int32_t* dy) const;
  void GetStartPoint(VPoint& point, int16_t mode) const;
  void GetDropPosition(VPoint& point, int16_t mode) const;
  VFrame* GetSourceFrame() const { return fSourceFrame; }
  VFrame* GetDropFrame() const { return fDropFrame; }
  const VClic& GetStartClic() const { return fStartClic; }

  // One step of the drag with the mouse at a new screen point (Track calls it as the mouse moves).
  void TrackStep(VPainter& painter, int32_t x, int32_t y, int32_t* result);

 private:
  void LocateDropFrame();
  void AutoScroll(VPainter& painter);
  void ClipPainter(VPainter& painter) const;
  static void AddFramePosition(const VFrame& frame, int16_t mode, VPoint& point);

  VDropFrameLocator* fDropLocator = nullptr;
  VClic fStartClic;
  VFrame* fSourceFrame = nullptr;
  VFrame* fDropFrame = nullptr;
  VRegion* fFeedbackRegion = nullptr;
  VScrolledView* fScrollView = nullptr;
  bool fLockHorizontal = false;
  bool fLockVertical = false;
  int32_t fStartX = 0;
  int32_t fStartY = 0;
  int32_t fDropX = -32000;
  int32_t fDropY = -32000;
  int32_t fStartScreenX = -32000;
  int32_t fStartScreenY = -32000;
  int32_t fMouseX = -32000;
  int32_t fMouseY = -32000;
  int32_t fDragCursor;
  int32_t fSavedCursor;
  int16_t fClipMode = kDragClipSource;
  bool fTracking = false;
  bool fWatchCtrl = false;
  bool fWatchAlt = false;
  bool fWatchShift = false;
  bool fFeedbackShown = false;
};
