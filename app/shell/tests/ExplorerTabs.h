// ExplorerTabs: the runtime explorer's dialog as the tests reach it: the point of a page's tab in
// the tab control "fTab" and of a form object, in the explorer's window.
#pragma once

#include <cstdint>

#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_TabControl.h"
#include "services/debugger/ARuntimeExplorer.h"
#include "services/debugger/TRDialBreakList.h"
#include "toolbox/dialogs/DialogContexts.h"

// The middle of the tab of that page, found as a click finds it; (0, 0) when none (as long as the
// form has not laid its tabs out).
inline TbPoint TabPoint(ARuntimeExplorer* e, int16_t page) {
  TRDialBreakList* dialog = e ? e->Dialog() : nullptr;
  DialogContext* context = dialog ? dialog->GetContext() : nullptr;
  auto* form = context ? static_cast<VFormContext*>(context->form) : nullptr;
  auto* tabs = form ? dynamic_cast<VFormObject_TabControl*>(form->FindFormObjectByVariable("fTab")) : nullptr;
  if (!tabs) return TbPoint{};
  const TbRect r = dialog->ObjectRect("fTab");
  int16_t first = -1, last = -1;
  const int16_t v = int16_t(r.top + (r.bottom - r.top) / 2);
  for (int16_t h = r.left; h < r.right; ++h)
    if (tabs->TabAt(v, h) == page) {
      if (first < 0) first = h;
      last = h;
    }
  if (first < 0) return TbPoint{};
  return TbPoint{.v = v, .h = int16_t((first + last) / 2)};
}

// The middle of the form object of that variable.
inline TbPoint ObjectPoint(ARuntimeExplorer* e, const char* name) {
  const TbRect r = e->Dialog()->ObjectRect(name);
  return TbPoint{.v = int16_t((r.top + r.bottom) / 2), .h = int16_t((r.left + r.right) / 2)};
}
