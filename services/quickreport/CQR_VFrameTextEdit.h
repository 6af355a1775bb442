// CQR_VFrameTextEdit: the text entry a builder surface shows over the cell being typed in place. Every
// message of the entry reaches its owner first, so that the surface hears each change of the text.
#pragma once

#include "toolbox/text/VFrameTextEdit.h"

// Options of the entry as the builder makes it, and the option that is set while an edit is open.
constexpr uint32_t kQRCellEditOptions = 0x80085;
constexpr uint32_t kQRCellEditActive = 0x40000;
// Sent by the entry to its owner when its text changed.
constexpr int32_t kQRCellEditChanged = 3000;

class CQR_VFrameTextEdit : public VFrameTextEdit {
 public:
  CQR_VFrameTextEdit(VFrame* owner, uint32_t options, const VShape* shape);

  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  int16_t HandleKey(VKeySwitch& key) override;
  bool MouseDown(VClic& clic) override;
  // The codes the entry itself answers (undo, cut, copy, paste, clear, select all, a drop).
  static bool IsEditingCode(int32_t code);
  // The entry's own handling of a message, which the owner falls back on.
  intptr_t BaseMessage(VFrame* sender, int32_t code, intptr_t parameter) {
    return VFrameTextEdit::SendMessage(sender, code, parameter);
  }

 private:
  VFrame* fOwner;  // not owned: the entry is its child and dies with it
};
