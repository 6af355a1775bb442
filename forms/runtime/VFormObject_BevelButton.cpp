#include "forms/runtime/VFormObject_BevelButton.h"

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/VFormContext.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/looks/VI_BevelInfoBlock.h"

namespace {

constexpr int32_t kMenuStateAtRest = -1, kMenuStateArrow = 4;

}  // namespace

VFormObject_BevelButton::VFormObject_BevelButton(VFormContext* context, RuntimeObjectRecord* record, int32_t page)
    : VFormObject_Control(context, record, page) {}

VFormObject_BevelButton::~VFormObject_BevelButton() = default;

VI_BevelInfoBlock* VFormObject_BevelButton::GetBevelBlock() {
  if (!fBlock) fBlock = std::make_unique<VI_BevelInfoBlock>(this);
  return fBlock.get();
}

void VFormObject_BevelButton::FormatChanged() { fBlock.reset(); }

void VFormObject_BevelButton::Draw(VPainter& painter) {
  if (GetRecord()->IsHidden()) return;
  GetBevelBlock();
  if (DrawInFormLook(painter)) return;
  const int32_t state = IsDisabled() ? kElementDisabled : GetLongValue() != 0 ? kElementPushed : kElementNormal;
  DrawLookElementIn(painter, kElementPushButton, state, std::string(), GetWindowRect());
}

void VFormObject_BevelButton::HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) {
  if (IsDisabled() || GetRecord()->IsHidden()) return;
  VI_BevelInfoBlock* block = GetBevelBlock();
  if (block && block->menuKind == kBevelMenuFromArrow && block->PartAt(TbPoint{v, h}) == kBevelArrowPart) {
    fMenuState = kMenuStateArrow;
    ClickAction(kEventArrowClick);
    fMenuState = kMenuStateAtRest;
    Invalidate();
    return;
  }
  VFormObject_Control::HandleMouseDown(clickCount, v, h);
}
