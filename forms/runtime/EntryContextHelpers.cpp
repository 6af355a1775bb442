// EntryContextHelpers: the page named by an object's value (a list's selection, a number and an
// array's current element all name a page; nothing else does, and neither does 0 or below) and the
// window that menus and keys act on.
#include "forms/runtime/EntryContextHelpers.h"

#include <cmath>
#include <cstdint>

#include "forms/runtime/FormArrays.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_List.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/FrontWindows.h"
#include "toolbox/system/WindowTable.h"

namespace {

int32_t PageNumberOf(const VFormObject& object) {
  if (const auto* list = dynamic_cast<const VFormObject_List*>(&object)) {
    const HierList* bound = list->GetBoundList();
    return bound ? bound->selectedLine : 0;
  }
  LangValue value;
  if (!object.GetValue(value)) return 0;
  switch (value.tag) {
    case kLangReal: return std::isfinite(value.real) && std::fabs(value.real) < 32768 ? int32_t(std::lround(value.real)) : 0;
    case kLangInteger: return value.integer;
    case kLangLong: return value.longValue;
    default: return IsChoiceArray(value.tag) ? value.array.current : 0;
  }
}

}  // namespace

bool GoToPageByValue(VFormObject& object) {
  const RuntimeObjectRecord& r = *object.GetRecord();
  if (r.type != kRecordActive || r.action != kActionGoToPage) return false;
  const int32_t page = PageNumberOf(object);
  if (page <= 0 || page > INT16_MAX) return false;
  object.GetContext()->SetPendingPage(int16_t(page));
  return true;
}

TbWindowPtr FrontEntryWindow(TbWindowPtr window) {
  if (window && TbGetWindowKind(window) == kWindowKindPalette) return FirstVisibleWindow();
  return GetFrontDocumentWindow();
}
