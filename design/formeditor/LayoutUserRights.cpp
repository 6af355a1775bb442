// LayoutUserRights: what the user-mode editor lets a user do to the objects of a form. A user changes
// the objects he made (the editor marks them when they are made or pasted) and those the designer
// opened with a right; every other object stays as designed. A refused change says why, from list 809.
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr int16_t kUserRightTexts = 809;

}  // namespace

bool LayoutEditor::SelectionHasRight(int32_t right, bool userMadePasses) const {
  if (!fUserMode) return true;
  for (LayoutObject* o = GetLayoutObjectAt(-1); o; o = o->next)
    if (o->selected && !(o->HasRight(right) || (userMadePasses && o->userEditable))) return false;
  return true;
}

bool LayoutEditor::SelectionMadeByUser() const {
  if (!fUserMode) return true;
  for (LayoutObject* o = GetLayoutObjectAt(-1); o; o = o->next)
    if (o->selected && !o->userEditable) return false;
  return true;
}

void LayoutEditor::RefuseUserChange(int16_t message) const {
  unsigned char text[256] = {0};
  GetIndexedString(text, kUserRightTexts, message);
  ShowAttentionAlert(text);
}

bool LayoutEditor::MayMoveObjects(const std::vector<LayoutObject*>& objects) const {
  if (!fUserMode) return true;
  for (const LayoutObject* o : objects)
    if (!o->userEditable && !o->HasRight(kUserRightToPlace)) return false;
  return true;
}

bool LayoutEditor::MayNudgeSelection() const {
  if (SelectionHasRight(kUserRightToPlace, false)) return true;
  RefuseUserChange(kUserRightRefusedPlace);
  return false;
}

bool LayoutEditor::MayResizeSelection() const { return MayNudgeSelection(); }

bool LayoutEditor::MayDeleteSelection() const {
  if (SelectionMadeByUser()) return true;
  RefuseUserChange(kUserRightRefusedDelete);
  return false;
}
