#include "design/methods/ME_PlugIn.h"

#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VViewScroller.h"

ME_PlugIn::ME_PlugIn(VObject* dialog, const unsigned char* name, AreaCallData* data, ME_Document& document)
    : VPlugIn(dialog, name, data) {
  fScroller = new VViewScroller(this, true, true, false);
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
  VPlugIn::HandleAreaEvent(data);
  constexpr uint32_t kTakesKeys = 1 << 8;
  if (data.event && data.event->what == kAreaActiveQuery && data.event->message == kAreaAnswerActive)
    data.event->message |= kTakesKeys;
}
