// VFocusMgr: the keyboard focus of one window, or of several windows that share it: the holder,
// the default frame that takes the focus when nobody holds it, the focus order that Tab walks
// (the frames that joined with SetEnabled, in joining order) and the frames that watch focus
// changes. Frames reach it through their focus messages; none of its lists owns a frame. The
// manager of the active window is the current one.
#pragma once

#include <cstdint>

#include "toolbox/values/VChainListOf.h"
#include "toolbox/values/VObject.h"

class VFrame;
class VKeySwitch;

class VFocusMgr : public VObject {
 public:
  explicit VFocusMgr(VObject* owner);
  ~VFocusMgr() override;
  VFocusMgr(const VFocusMgr&) = delete;
  VFocusMgr& operator=(const VFocusMgr&) = delete;

  // The focus messages (-2000 to -1989) and -999; false for the others.
  bool HandleMessage(VFrame* sender, int32_t code, intptr_t parameter);

  void Activate();
  void Deactivate();
  // Moves the focus to the next active frame of the focus order, wrapping at its end; Shift does
  // not reverse the order.
  void FocusNext(bool shift);
  // The key goes to the holder and its key successors; Tab moves the focus (at window level) or
  // hands it back to the caller (a panel inside another window).
  int16_t HandleKey(VKeySwitch& key, bool windowLevel);
  void IdleFocus();
  void FocusIdle();
  void MarkChanged();
  bool HolderCanLoseFocus();
  void NotifyFocusChange(VFrame* oldFocus, VFrame* newFocus);

  static VFocusMgr* GetCurrent();

  VObject* GetOwner() const { return fOwner; }
  int32_t GetUsers() const { return fUsers; }
  VFrame* GetHolder() const { return fHolder; }
  VFrame* GetDefaultFrame() const { return fDefaultFrame; }
  int32_t CountFocusOrder() const { return fFocusOrder.GetCount(); }
  int32_t CountWatchers() const { return fWatchers.GetCount(); }

 private:
  void MoveFocus(VFrame* to);  // notify, the holder loses it, the new one takes it
  void Forget(VFrame* frame);
  void LeaveWatchers(VFrame* frame);
  void TakeOver(VFocusMgr& other);

  VObject* fOwner;
  int32_t fUsers = 1;
  int32_t fNotifyDepth = 0;
  VFrame* fHolder = nullptr;
  VFrame* fDefaultFrame = nullptr;
  VChainListOf<VFrame*> fFocusOrder;
  VChainListOf<VFrame*> fWatchers;
  VChainListOf<VFrame*> fPendingRemovals;
};
