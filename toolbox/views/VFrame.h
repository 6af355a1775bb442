// VFrame: the node of the view tree, with what the toolbox tasks, the activation notices, the
// toolbox messages and the painter need of it: visibility, the activation switch, messages passed
// up to the parents until one handler answers, the position in the parent and in the window, the
// size, the visible part, and the porting layer's window the tree lies in.
#pragma once

#include <cstdint>

#include "platform/porting/TbWindows.h"
#include "toolbox/values/VObject.h"

class VMessage;
class VRegion;

class VFrame : public VObject {
 public:
  VFrame() = default;
  ~VFrame() override = default;

  virtual bool IsVisible() const { return fVisible; }
  virtual void SetVisible(bool visible) { fVisible = visible; }
  virtual void SetActive(bool active) { fActive = active; }
  bool IsActive() const { return fActive; }

  // A scrolled view answers true and offsets what it shows by its scroll position.
  virtual bool IsScrolledView() const { return false; }
  virtual void GetScrollPosition(int32_t* x, int32_t* y) const;

  void SetParent(VFrame* parent) { fParent = parent; }
  VFrame* GetParent() const { return fParent; }
  // This frame, then its parents, are offered the message; true once one has answered it.
  bool SendMessage(VMessage* message);

  // Position in the parent (or in the window for a frame without parent) and size, in pixels.
  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height);
  void GetPosition(int32_t* x, int32_t* y) const;
  int32_t GetWidth() const { return fWidth; }
  int32_t GetHeight() const { return fHeight; }
  void GetWindowPosition(int32_t* x, int32_t* y) const;
  // The part of the frame that its parents leave visible, in window coordinates; empty when the
  // frame or one of its parents is hidden.
  void GetVisibleRegion(VRegion& region) const;

  // The window of the tree, kept by its root.
  void SetMacWindow(TbWindowPtr window) { fMacWindow = window; }
  TbWindowPtr GetMacWindow() const;

 protected:
  virtual bool HandleMessage(VMessage*) { return false; }

 private:
  bool fVisible = true;
  bool fActive = false;
  VFrame* fParent = nullptr;
  int32_t fX = 0;
  int32_t fY = 0;
  int32_t fWidth = 0;
  int32_t fHeight = 0;
  TbWindowPtr fMacWindow = nullptr;
};
