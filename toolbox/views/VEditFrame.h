// VEditFrame: what an edit box asks of the one-line editor it hosts while it holds the focus. The
// editors are the text editors'; the box makes one through EditFrameServices.
#pragma once

#include "toolbox/views/VFrame.h"

class VEditFrame : public VFrame {
 public:
  VEditFrame(VFrame* parent, const VShape* shape) : VFrame(parent, shape) {}

  using VFrame::GetText;
  // Both pass through the editor's input filter when it has one.
  void SetText(const VString& text) override = 0;
  virtual void GetText(VString& text) const = 0;
  virtual void SetModified(bool modified) = 0;
  virtual bool IsModified() const = 0;
  // The filter is lent unless owned is set.
  virtual void SetInputFilter(VObject* filter, bool owned) = 0;
  virtual void SelectAll() = 0;
};
