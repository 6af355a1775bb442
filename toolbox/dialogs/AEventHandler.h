// AEventHandler: turns the porting layer's events into calls on one window description: the window
// part a press hit, the close, zoom and grow boxes, menu choices and keys, updates, activations, keys,
// wheel turns and clicks; runs the window's modal loop; and tracks a drag between the window's items
// with an ADropDataHandler, which holds what the source offers and the target that accepted.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbRegion.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/VObject.h"
#include "toolbox/views/VMsgHandler.h"

class AView;
class AWindowDesc;

constexpr int16_t kDragCursorId = 601;
constexpr int16_t kZoomOption = 38;

class ADropDataHandler : public VObject {
 public:
  explicit ADropDataHandler(TbPoint point);
  ~ADropDataHandler() override;
  ADropDataHandler(const ADropDataHandler&) = delete;
  ADropDataHandler& operator=(const ADropDataHandler&) = delete;

  virtual void AddKind(uint32_t kind) { fKinds.push_back(kind); }
  bool HasKind(uint32_t kind) const;
  bool KeepsTarget(TbPoint point);
  AView* TakeTarget(uint32_t* kind);

  TbPoint lastPoint;
  TbRect outline{};
  uint8_t outlineShown = 0;
  uint32_t chosenKind;
  AView* target = nullptr;
  TbRegion* highlight;

 private:
  std::vector<uint32_t> fKinds;
};

class AEventHandler : public VMsgHandler {
 public:
  explicit AEventHandler(AWindowDesc* window);
  ~AEventHandler() override;
  AEventHandler(const AEventHandler&) = delete;
  AEventHandler& operator=(const AEventHandler&) = delete;

  virtual void Idle();
  virtual void RunModal();
  virtual void Update(AWindowDesc* desc, const TbEventRecord& event);
  virtual void Key(AWindowDesc* desc, const TbEventRecord& event);
  virtual void MenuChoice(AWindowDesc* desc, int32_t menuResult, uint16_t modifiers);
  virtual void DragWindowPart(AWindowDesc*, const TbEventRecord&) {}
  virtual void GoAway(AWindowDesc* desc, const TbEventRecord& event);
  virtual void Grow(AWindowDesc* desc, const TbEventRecord& event);
  virtual void Zoom(AWindowDesc* desc, const TbEventRecord& event, int16_t part);
  virtual void ContentClick(AWindowDesc* desc, const TbEventRecord& event);
  virtual void MouseUp(AWindowDesc* desc, const TbEventRecord& event);
  virtual void Wheel(AWindowDesc* desc, const TbEventRecord& event);
  virtual void Activate(AWindowDesc* desc, const TbEventRecord& event);
  virtual void StartDrag(TbPoint point, AView* source);
  virtual void TrackDrag(TbPoint point);
  virtual void EndDrag(TbPoint point);
  virtual bool FindDropTarget(AView* source, TbPoint point);
  virtual AWindowDesc* WindowDescOf(TbWindowRecord* window);

  void DispatchEvent(const TbEventRecord* event, AWindowDesc* desc);
  void AdjustDragCount(bool up);

  bool IsDragging() const { return fDragSource != nullptr; }
  int16_t GetDragCount() const { return fDragCount; }
  ADropDataHandler* GetDropHandler() const { return fDropHandler; }
  void SetMenuKeys(bool on) { fMenuKeys = on ? 1 : 0; }
  void SetZoomOption(bool on) { fZoomOption = on ? 1 : 0; }
  const TbEventRecord& CurrentEvent() const { return fCurrentEvent; }

 private:
  void MakeNullEvent();
  void MouseDownEvent(AWindowDesc* desc, const TbEventRecord& event);
  void KeyEvent(AWindowDesc* desc, const TbEventRecord& event);

  AWindowDesc* fWindow;
  AView* fDragSource = nullptr;
  ADropDataHandler* fDropHandler = nullptr;
  uint8_t fMenuKeys = 1;
  uint8_t fZoomOption = 0;
  int16_t fDragCount = 0;
  TbEventRecord fCurrentEvent{};
};

// The window a framework event concerns: a press, the window under its point; a release or a key,
// the front window; an update or an activation, the window of its message; null for other kinds.
TbWindowPtr WindowOfEvent(const TbEventRecord& event);
