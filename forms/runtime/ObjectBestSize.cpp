#include "forms/runtime/ObjectBestSize.h"

#include <algorithm>
#include <string>
#include <vector>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/TextScrollBars.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Control.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr int32_t kTextWrapWithoutWidth = 10;
constexpr int32_t kLeastPopUpHeight = 15;

// Extra width and height by the object's kind, for the looks 0 to 4.
struct Margins {
  int16_t width, height;
};
// A check box's or radio button's title begins up to 20 pixels right of the object's left (the
// Mac OS look; 15 or 16 in the others), and its focus ring and a disabled title's shadow go a pixel
// or two beyond it: every look gives the box that room beside the title.
constexpr int16_t kBoxTitleRoom = 23;
constexpr Margins kPushMargins[5] = {{0, 0}, {0, 0}, {3, 3}, {3, 3}, {3, 3}};
constexpr Margins kRadioMargins[5] = {{kBoxTitleRoom, 3}, {kBoxTitleRoom, 0}, {kBoxTitleRoom, 15}, {kBoxTitleRoom, 15}, {kBoxTitleRoom, 15}};
constexpr Margins kCheckMargins[5] = {{kBoxTitleRoom, 15}, {kBoxTitleRoom, 0}, {kBoxTitleRoom, 15}, {kBoxTitleRoom, 15}, {kBoxTitleRoom, 15}};
constexpr Margins kPopUpMargins[5] = {{0, 0}, {21, 4}, {21, 4}, {25, 4}, {31, 4}};

// The looks after the fifth take the margins of the look they are drawn like.
int LookColumn(int16_t look) {
  switch (look) {
    case kLookSecondPlatinum: return kLookPlatinum;
    case kLookSystem: return kLook2000;
    case kLookMacOS: case kLook311: case kLook2000: case kLookPlatinum: return look;
    default: return kLookDatabase;
  }
}

const Margins* MarginsOf(uint8_t kind) {
  switch (kind) {
    case kActiveButton: case kActiveDefaultButton: return kPushMargins;
    case kActiveRadio: return kRadioMargins;
    case kActiveCheckBox: return kCheckMargins;
    // A pop-up menu is the looks' type 24.
    case kActivePopUp: case kActiveDropDownList: case kActivePopUpList: case kActiveComboBox: return kPopUpMargins;
    default: return nullptr;
  }
}

bool IsPopUpKind(uint8_t kind) { return kind == kActivePopUp || (kind >= kActiveDropDownList && kind <= kActivePopUpList); }

struct Measure {
  VFormObject* object;
  int32_t maxWidth;
  int32_t width, height;
};

void MeasureInPort(void* data) {
  auto* m = static_cast<Measure*>(data);
  const RuntimeObjectRecord& r = *m->object->GetRecord();
  const ObjectRect place = r.rect;
  m->width = place.right - place.left;
  m->height = place.bottom - place.top;
  VPainter painter(TbGetPortHDCOf(TbGetPort()), false);
  SetRecordFont(painter, r);
  if (r.type == kRecordText) {
    MeasureWrappedText(painter, r.text, m->maxWidth > 0 ? m->maxWidth : kTextWrapWithoutWidth, &m->width, &m->height);
    return;
  }
  auto* control = dynamic_cast<VFormObject_Control*>(m->object);
  if (control && control->HasEntryArea()) {
    control->MeasureValueText(painter, control->DisplayText(), m->maxWidth > 0 ? m->maxWidth : 32767, &m->width, &m->height);
    return;
  }
  if (r.type != kRecordActive) return;
  const bool titleOnly = (r.kind >= kActivePluginArea && r.kind <= kActiveBevelButton) || r.kind >= kActiveDropDownList;
  if (titleOnly && r.format.empty()) {
    m->width = m->height = 0;
    return;
  }
  const Margins* margins = MarginsOf(r.kind);
  if (!margins) return;
  const Margins& extra = margins[LookColumn(m->object->GetContext()->GetFormLook())];
  m->width = int32_t(TextWidth(painter, r.format) + 0.5f) + extra.width;
  m->height = FontLineHeight(painter) + extra.height;
  if (IsPopUpKind(r.kind)) m->height = std::max(m->height, kLeastPopUpHeight);
}

}  // namespace

void ObjectBestSize(VFormObject& object, int32_t maxWidth, int32_t* width, int32_t* height) {
  Measure m{&object, maxWidth, 0, 0};
  if (object.GetContext()->FindWindow()) {
    WithFormPort(*object.GetContext(), MeasureInPort, &m);
  } else {
    // A form not shown measures in a port of its own.
    const TbRect one{0, 0, 1, 1};
    TbGWorldPtr world = nullptr;
    if (TbNewGWorld(&world, 32, &one, nullptr, nullptr, 0) != 0) return;
    TbPort* saved = TbGetPort();
    TbSetPort(&world->port);
    MeasureInPort(&m);
    TbSetPort(saved);
    TbDisposeGWorld(world);
  }
  if (maxWidth > 0 && maxWidth < m.width) m.width = maxWidth;
  *width = m.width;
  *height = m.height;
}
