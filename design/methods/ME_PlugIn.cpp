#include "design/methods/ME_PlugIn.h"

#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VViewSplitter.h"

ME_PlugIn::ME_PlugIn(VObject* dialog, const unsigned char* name, AreaCallData* data, ME_Document& document)
    : VPlugIn(dialog, name, data) {
  fScroller = new VViewSplitter(this, true, true, true, true);
  fScroller->SetSize(GetWidth(), GetHeight(), kRedrawNone);
  const VRect whole(0, 0, GetWidth(), GetHeight());
  fView = new ME_EditorView(fScroller, &whole, document);
  fScroller->SetScrolledView(fView, true);
  SetContent(fScroller);
  document.Relayout(true, true);
}

void ME_PlugIn::SetSize(int32_t width, int32_t height, int16_t mode) {
  VPlugIn::SetSize(width, height, mode);
  if (fScroller) fScroller->SetSize(width, height, mode);
}

void ME_PlugIn::TakeFocus() {
  VPlugIn::TakeFocus();
  if (fView && !fView->IsFocused()) fView->RequestFocus();
}

void ME_PlugIn::HandleAreaEvent(AreaCallData& data) {
  // Tab without Shift is the editor's (type-ahead), not the form's move to its next object.
  constexpr uint16_t kShiftModifier = 0x0200;
  constexpr uint32_t kTabCharacter = 9;
  TbEventRecord* event = data.event;
  if (event && (event->what == kAreaKeyDownEvent || event->what == kAreaAutoKeyEvent) &&
      (event->message & 0xFF) == kTabCharacter && !(event->modifiers & kShiftModifier) && fView && fView->IsFocused()) {
    VKeySwitch key(*event, 1);
    fView->HandleKey(key);
    event->message = kAreaAnswerTaken;
    return;
  }
  VPlugIn::HandleAreaEvent(data);
  constexpr uint32_t kTakesKeys = 1 << 8;
  if (data.event && data.event->what == kAreaActiveQuery && data.event->message == kAreaAnswerActive)
    data.event->message |= kTakesKeys;
}
