// The layout editor's layer commands, as the layer palette gives them.
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/UndoLayout.h"

namespace {

// Moves, selects and deselects objects by layer, and writes the form with only what the editor
// shows at the moment. An object whose stored layer is out of range counts as on layer 0, both
// when a layer is selected and when hidden layers are left out of the written copy. The selection
// commands walk the top-level chain only, so a group goes by its own layer.
bool OnLayer(const LayoutObject& o, uint8_t layer) { return (o.layer < kLayerCount ? o.layer : 0) == layer; }

}  // namespace

bool LayoutEditor::MoveSelectionToLayer(uint8_t layer) {
  if (layer >= kLayerCount) return false;
  bool changed = false;
  for (LayoutObject* o = fFirst; o; o = o->next) {
    if (!o->selected || o->layer == layer) continue;
    o->SetLayer(layer);
    changed = true;
  }
  if (changed) SetModified();
  return changed;
}

bool LayoutEditor::SelectLayerObjects(uint8_t layer) {
  // A hidden layer leaves the selection as it was, rather than selecting objects that are not
  // shown.
  if (layer >= kLayerCount || !fHeader.layers[layer].visible) return false;
  bool changed = false;
  for (LayoutObject* o = fFirst; o; o = o->next) {
    const bool on = OnLayer(*o, layer);
    if (on && !o->selected) {
      o->Select();
      changed = true;
    } else if (!on && o->selected) {
      o->selected = false;
      changed = true;
    }
  }
  return changed;
}

void LayoutEditor::DeselectLayer(uint8_t layer) {
  for (LayoutObject* o = fFirst; o; o = o->next)
    if (o->selected && OnLayer(*o, layer)) o->selected = false;
}

bool LayoutEditor::WriteShownForm(std::vector<uint8_t>* out) {
  bool allShown = true;
  for (const FormLayer& l : fHeader.layers) allShown = allShown && l.visible;
  // Page 0 under the other pages and the inherited form under the form's own objects only while shown.
  const bool page0Hidden = !Shows(kShowPage0) && fCurrentPage != 0;
  const bool inheritedHidden = !Shows(kShowInheritedForm) && fHeader.inheritedTable != 0;
  // The runtime shows a form's first page: another page being edited is shown as the first.
  const bool otherPage = fCurrentPage != 1;
  if (fOlder || (allShown && !page0Hidden && !inheritedHidden && !otherPage)) return WriteForm(out);
  // The copy is taken from fPages, so the chain being edited has to be stored there first.
  StoreChain();
  FormPages shown = CopyPages(fPages);
  if (otherPage) {
    // Runs from the last page down to page 1, as erasing shifts the later pages: with page 3 of 3
    // edited, 2 and 1 go and 3 becomes page 1.
    for (size_t page = shown.Count(); page-- > 1;)
      if (page != size_t(fCurrentPage)) shown.Erase(page);
    if (shown.Count() < 2) shown.Resize(2);
  }
  FormHeader header = fHeader;
  if (inheritedHidden) {
    header.inheritedTable = 0;
    header.inheritedName.clear();
  }
  for (size_t page = 0; page < shown.Count(); ++page) {
    FormPages::Chain& chain = shown[page];
    for (LayoutObject* o = chain.first; o;) {
      LayoutObject* next = o->next;
      if ((page == 0 && page0Hidden) || !fHeader.layers[o->layer < kLayerCount ? o->layer : 0].visible) {
        UnlinkFromChain(chain.first, chain.last, o);
        delete o;
      }
      o = next;
    }
  }
  return WriteStoredForm(out, shown, header) == 0;
}
