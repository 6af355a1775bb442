// LayoutEditorDrops: objects made for what is dragged onto the form from the tool palette and the
// explorer. Each drop is one step of the history; a drop that makes nothing leaves no step, and an
// object the form's stored layout cannot hold is not made, so that the form can still be saved.
#include <string>
#include <vector>

#include "design/formeditor/LayoutEditor.h"

namespace {

constexpr int16_t kNewWidth = 80, kNewHeight = 17;
constexpr int16_t kSubformHeight = 100, kSubformWidth = 300;
constexpr size_t kFormNameLength = 31;
constexpr char kDropLabel[] = "Drop";

TbRect NewAt(TbPoint at, int16_t width, int16_t height) {
  return TbRect{at.v, at.h, int16_t(at.v + height), int16_t(at.h + width)};
}

}  // namespace

LayoutObject* LayoutEditor::PlaceDroppedTool(int16_t tool, TbPoint at) {
  if (tool == kToolArrow) return nullptr;
  BeginUndoStep(kDropLabel);
  LayoutObject* made = CreateObject(tool, NewAt(at, kNewWidth, kNewHeight));
  if (!made) DropUndoStep();
  return made && KeepsFormWritable(made) ? made : nullptr;
}

LayoutObject* LayoutEditor::PlaceDroppedField(int16_t table, int16_t field, TbPoint at) {
  if (table < 1 || field < 1) return nullptr;
  BeginUndoStep(kDropLabel);
  auto* made = static_cast<FieldObject*>(CreateObject(kToolField, NewAt(at, kNewWidth, kNewHeight)));
  if (!made) {
    DropUndoStep();
    return nullptr;
  }
  made->tableNumber = table;
  made->fieldNumber = field;
  return KeepsFormWritable(made) ? made : nullptr;
}

LayoutObject* LayoutEditor::PlaceDroppedForm(int16_t table, const std::string& form, bool detail, TbPoint at) {
  // A subform shows the forms of another table, named as a table of the structure.
  if (table < 1 || table == fTable || form.empty()) return nullptr;
  const std::string name = form.substr(0, kFormNameLength);
  const int16_t reference = int16_t(-table);
  BeginUndoStep(kDropLabel);
  // Dropped on a subform, the subform shows it; it leaves the other form of another table.
  if (LayoutObject* under = ObjectAt(at); under && under->IsSubForm()) {
    auto* subform = static_cast<SubFormObject*>(under);
    if (subform->tableNumber != reference) {
      (detail ? subform->listFormName : subform->detailFormName).clear();
      subform->tableNumber = reference;
    }
    (detail ? subform->detailFormName : subform->listFormName) = name;
    SelectOnly(subform);
    SetModified();
    return subform;
  }
  auto subform = std::make_unique<SubFormObject>(this);
  subform->InitNew();
  subform->tableNumber = reference;
  (detail ? subform->detailFormName : subform->listFormName) = name;
  subform->bounds = NewAt(at, kSubformWidth, kSubformHeight);
  subform->layer = fHeader.currentLayer;
  NameNewObject(subform.get());
  LayoutObject* made = subform.release();
  InsertChainAfter(made, made, reinterpret_cast<LayoutObject*>(-1));
  if (!KeepsFormWritable(made)) return nullptr;
  SelectOnly(made);
  SetModified();
  return made;
}

bool LayoutEditor::KeepsFormWritable(LayoutObject* made) {
  // Only the older flat layout lacks records for some kinds.
  std::vector<uint8_t> probe;
  if (!fOlder || WriteForm(&probe)) return true;
  UnlinkObject(made);
  delete made;
  DropUndoStep();
  return false;
}
