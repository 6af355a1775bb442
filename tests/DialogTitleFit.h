// DialogTitleFit: the objects of a dialog's shown page whose title or text their rectangle cannot
// hold whole at their font, measured as the form's own drawing measures them: a static text or a
// display area's value is cut with an ellipsis once its width reaches its rectangle's; a button needs its title's width
// and the inset its look draws the title in (not the smaller margins of the best size, which let a title pass that the
// button then cuts); a check box or radio button its title's width beside the box.
#pragma once

#include <string>
#include <vector>

#include "forms/runtime/DialogForm.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/ObjectBestSize.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/TextScrollBars.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Control.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/graphics/VPainter.h"

namespace title_fit {

// The room a check box's or radio button's box and the gap after it take in the widest look.
constexpr int32_t kBoxRoom = 20;
// A push button's title is laid out in the themed button's content rectangle, 3 pixels in from each side; the
// other looks leave it as much room or more.
constexpr int32_t kButtonTitleRoom = 6;

struct Measured {
  const RuntimeObjectRecord* record;
  std::string text;
  int32_t extra;
  int32_t width;
};

inline void MeasureInFormPort(void* data) {
  auto* m = static_cast<Measured*>(data);
  VPainter painter(TbGetPortHDCOf(TbGetPort()), false);
  SetRecordFont(painter, *m->record);
  m->width = int32_t(TextWidth(painter, m->text) + 0.5f) + m->extra;
}

}  // namespace title_fit

inline std::vector<std::string> TitlesThatDoNotFit(DialogContext* dialog) {
  constexpr int32_t kOneLine = 32767;
  std::vector<std::string> cut;
  auto* form = static_cast<VFormContext*>(dialog->form);
  for (VFormObject* object : form->CurrentObjects()) {
    const RuntimeObjectRecord& r = *object->GetRecord();
    if (r.IsHidden()) continue;
    // A display area shows its value on one line as a static text does.
    const bool shown = r.type == kRecordActive && r.kind == kActiveDisplay;
    const bool text = (r.type == kRecordText && !r.text.empty()) || shown;
    const bool titled = r.type == kRecordActive && !r.format.empty();
    const bool button = titled && (r.kind == kActiveButton || r.kind == kActiveDefaultButton);
    const bool boxed = titled && (r.kind == kActiveCheckBox || r.kind == kActiveRadio);
    if (!text && !button && !boxed) continue;
    // An object a pixel wide is a place a method fills, not one for text.
    if (r.rect.right - r.rect.left <= 1) continue;
    int32_t width = 0, height = 0;
    auto* control = dynamic_cast<VFormObject_Control*>(object);
    if (boxed || button || (shown && control)) {
      const int32_t extra = boxed ? title_fit::kBoxRoom : button ? title_fit::kButtonTitleRoom : 0;
      title_fit::Measured m{&r, shown ? control->DisplayText() : r.format, extra, 0};
      WithFormPort(*form, title_fit::MeasureInFormPort, &m);
      width = m.width;
    } else {
      ObjectBestSize(*object, text ? kOneLine : 0, &width, &height);
    }
    const int32_t room = r.rect.right - r.rect.left;
    if (text ? width >= room : width > room)
      cut.push_back("\"" + (shown ? r.variable : text ? r.text : r.format) + "\" needs " + std::to_string(width) + " of " +
                    std::to_string(room));
  }
  return cut;
}
