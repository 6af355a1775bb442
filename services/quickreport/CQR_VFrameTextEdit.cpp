#include "services/quickreport/CQR_VFrameTextEdit.h"

#include "toolbox/views/FrameTextDrop.h"
#include "toolbox/views/VClic.h"

CQR_VFrameTextEdit::CQR_VFrameTextEdit(VFrame* owner, uint32_t options, const VShape* shape)
    : VFrameTextEdit(owner, options, shape, nullptr), fOwner(owner) {}

intptr_t CQR_VFrameTextEdit::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  return fOwner ? fOwner->SendMessage(sender, code, parameter) : BaseMessage(sender, code, parameter);
}

int16_t CQR_VFrameTextEdit::HandleKey(VKeySwitch& key) {
  const int16_t answer = VFrameTextEdit::HandleKey(key);
  // The owner compares the text with its cell's: a key that changed nothing commits nothing.
  if (fOwner) fOwner->SendMessage(this, kQRCellEditChanged, 0);
  return answer;
}

// The right button would end the edit in the surface: the entry keeps it and the cells' selection.
bool CQR_VFrameTextEdit::MouseDown(VClic& clic) {
  if (clic.IsRight()) return true;
  return VFrameTextEdit::MouseDown(clic);
}

bool CQR_VFrameTextEdit::IsEditingCode(int32_t code) {
  constexpr int32_t kFirstEditCode = 1, kLastEditCode = 7;  // undo to select all
  return (code >= kFirstEditCode && code <= kLastEditCode) || code == kMsgDropText;
}
