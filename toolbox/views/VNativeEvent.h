// VNativeEvent: a toolbox event built from the native messages of one of the program's own child
// windows: a key message (with the character message that follows it) or a button message becomes
// the event record (character, key code, modifiers), and copies of the messages are kept for the
// text editors.
#pragma once

#include "toolbox/system/VQ9Event.h"
#include "toolbox/views/NativeMessage.h"

class VNativeEvent : public VQ9Event {
 public:
  // The first message and the one that follows it in the window's queue.
  VNativeEvent(const MSG& message, const MSG& following);

  void GetKeyDownMessage(MSG* out) const { *out = fKeyDown; }
  void GetKeyUpMessage(MSG* out) const { *out = fKeyUp; }
  void GetCharMessage(MSG* out) const { *out = fChar; }
  void GetButtonDownMessage(MSG* out) const { *out = fButtonDown; }
  void GetButtonUpMessage(MSG* out) const { *out = fButtonUp; }
  void GetDoubleClickMessage(MSG* out) const { *out = fDoubleClick; }

 private:
  void Translate(const MSG& message, const MSG& following);
  void KeepCopies(const MSG& message, const MSG& following);

  MSG fKeyDown{};
  MSG fKeyUp{};
  MSG fChar{};
  MSG fButtonDown{};
  MSG fButtonUp{};
  MSG fDoubleClick{};
};
