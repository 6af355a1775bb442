// FrameQ9: a frame that stands, for the length of one drag, for something that is not a frame of the
// view toolbox but takes part in its drag and drop. FrameQ9Struct stands for a design window of the
// structure editor: the window's own procedure finds the element under the mouse and draws the drop
// feedback, and a drop is delivered into the window's record (DesignWindowDrops.h), which the editor
// handles once the drag is over. The frame is a child of the toolbox window over the porting-layer
// window, made for it (and deleted with the frame) when the window has none.
#pragma once

#include <cstdint>

#include "platform/porting/TbWindows.h"
#include "toolbox/views/DesignWindowDrops.h"
#include "toolbox/views/VDragDropProperties.h"
#include "toolbox/views/VFrame.h"

class VWindow;

constexpr TbTypeCode kFrameKindQ9 = TbFourCC("FRQ9");

class FrameQ9 : public VFrame {
 public:
  // Placed over the window's port rectangle.
  explicit FrameQ9(TbWindowPtr window);
  ~FrameQ9() override;
  FrameQ9(const FrameQ9&) = delete;
  FrameQ9& operator=(const FrameQ9&) = delete;

  TbTypeCode GetFrameKind() const override { return kFrameKindQ9; }
  VFrame* GetWindowFrame() const override;
  void Drop(VDragger* drag, int32_t x, int32_t y) override;

  // In slot order.
  virtual void PrepareDrag(VDragger*) {}
  virtual void SetDragSource(VDragger*) {}
  virtual void DeliverDrop(VDragger* drag, FrameQ9* source) = 0;
  virtual int32_t GetSourceArea() const { return 0; }

  TbWindowPtr GetHostMacWindow() const { return fMacWindow; }
  int32_t GetCurrentElement() const { return fCurrentElement; }

 protected:
  // The point of the frame in the window's local coordinates.
  TbPoint ToLocal(int32_t x, int32_t y) const;

  TbWindowPtr fMacWindow;
  VWindow* fHost = nullptr;
  bool fOwnsHost = false;
  int32_t fReportedElement = -1000;
  int32_t fCurrentElement = -1000;
};

class FrameQ9Struct : public FrameQ9 {
 public:
  explicit FrameQ9Struct(DesignWindowDropRecord* record);

  // The element of the window under a point of the frame (message 11), 0 for none.
  int32_t GetElementAt(int32_t x, int32_t y);
  bool AcceptsDrop(VDragger* drag, const VPoint& point) override;
  void DrawDropFeedback(VDragger* drag, int32_t x, int32_t y, VPainter* painter, int32_t phase) override;
  VDragDropProperties* GetDragDropProperties() override { return &fProperties; }
  void DeliverDrop(VDragger* drag, FrameQ9* source) override;
  DesignWindowDropRecord* GetRecord() const { return fRecord; }

 private:
  void NoteSource(VDragger* drag);
  DesignWindowDropRecord* fRecord;
  DragDropPropertiesQ9Struct fProperties;
};
