// VFrame: the node of the view tree. So far only what the toolbox tasks and the activation
// notices need of it: whether it is visible and its activation switch.
#pragma once

#include "VObject.h"

class VFrame : public VObject {
 public:
  VFrame() = default;
  ~VFrame() override = default;

  virtual bool IsVisible() const { return fVisible; }
  virtual void SetVisible(bool visible) { fVisible = visible; }
  virtual void SetActive(bool active) { fActive = active; }
  bool IsActive() const { return fActive; }

 private:
  bool fVisible = true;
  bool fActive = false;
};
