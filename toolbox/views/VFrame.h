// VFrame: the node of the view tree. So far what the toolbox tasks, the activation notices and
// the toolbox messages need of it: visibility, the activation switch, and messages passed up to
// the parents until one handler answers.
#pragma once

#include "VObject.h"

class VMessage;

class VFrame : public VObject {
 public:
  VFrame() = default;
  ~VFrame() override = default;

  virtual bool IsVisible() const { return fVisible; }
  virtual void SetVisible(bool visible) { fVisible = visible; }
  virtual void SetActive(bool active) { fActive = active; }
  bool IsActive() const { return fActive; }

  void SetParent(VFrame* parent) { fParent = parent; }
  VFrame* GetParent() const { return fParent; }
  // This frame, then its parents, are offered the message; true once one has answered it.
  bool SendMessage(VMessage* message);

 protected:
  virtual bool HandleMessage(VMessage*) { return false; }

 private:
  bool fVisible = true;
  bool fActive = false;
  VFrame* fParent = nullptr;
};
