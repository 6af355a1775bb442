// The layout editor's commands of its context menu: the selection cut, copied and pasted through the
// clipboard, moved in the page's order, aligned and distributed, and the objects like one selected.
#include <algorithm>
#include <cstring>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/ObjectMethodCopies.h"
#include "design/formeditor/UndoLayout.h"
#include "design/formobjects/LayoutObjectIterator.h"
#include "design/methods/CommentRecord.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// The objects on the clipboard: a stored form whose first page holds them, in their order.
constexpr TbTypeCode kObjectsScrap = TbFourCC("OBQ9");
constexpr int16_t kPasteOffset = 10;

// All four edges must match, so an object of the same size elsewhere on the page does not count as
// lying on another.
bool SameBounds(const TbRect& a, const TbRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// Sets the editor on an object and, by recursion, on its members at each depth. InsertObjectsForm
// needs this for what it reads, because its temporary editor ends with that call and the objects
// would keep pointing to it.
void SetEditorOfObject(LayoutObject* o, LayoutEditor* editor) {
  o->editor = editor;
  for (LayoutObject* m = o->firstMember; m; m = m->next) SetEditorOfObject(m, editor);
}

// Bounds are 16-bit, so sums are made in 32 bits and held within 32000 either way before
// narrowing: 32760 + 10 becomes 32000, where a plain cast would wrap to -32766.
int16_t Clamped(int32_t v) { return int16_t(std::clamp<int32_t>(v, -32000, 32000)); }

// A zero move returns before SetBounds, so AlignSelection can pass objects that already stand in
// place without touching them.
void MoveBy(LayoutObject& o, int32_t dh, int32_t dv) {
  if (dh == 0 && dv == 0) return;
  TbRect r = o.bounds;
  r.left = Clamped(r.left + dh);
  r.right = Clamped(r.right + dh);
  r.top = Clamped(r.top + dv);
  r.bottom = Clamped(r.bottom + dv);
  o.SetBounds(r);
}

// A copy from a form of another table names the table its fields had as the form's own; false when it
// shows a subtable of that table, which the other form cannot reach.
bool RebindToTable(LayoutObject* o, int16_t table) {
  if (o->IsField()) {
    auto* field = static_cast<FieldObject*>(o);
    // A number above 0 already names a table and is kept. A field with 0 from a form of table 3
    // gets 3; one with 5 stays 5.
    if (field->tableNumber <= 0) field->tableNumber = table;
  } else if (o->IsSubForm() && static_cast<SubFormObject*>(o)->tableNumber > 0) {
    return false;
  }
  // One refusal among the members refuses the whole object. Fields renumbered before it reach no
  // form, since the objects still belong to the temporary editor of InsertObjectsForm.
  for (LayoutObject* m = o->firstMember; m; m = m->next)
    if (!RebindToTable(m, table)) return false;
  return true;
}

}  // namespace

// Copy and drop share this. The stored form gets two pages, with clones of the selected objects
// chained on page 1, where InsertObjectsForm looks for them. With nothing selected the result is
// false and nothing is written.
bool LayoutEditor::SelectedObjectsForm(std::vector<uint8_t>* bytes) {
  StoreChain();
  FormPages copied;
  copied.Resize(2);
  FormPages::Chain& chain = copied[1];
  for (LayoutObject* o = fFirst; o; o = o->next) {
    if (!o->selected) continue;
    std::unique_ptr<LayoutObject> copy = o->Clone();
    if (!copy) continue;
    // The chain links raw pointers, so the clone leaves its unique_ptr here. Both its links are
    // set anew, so that the written chain holds copies and never leads back into the live page.
    LayoutObject* made = copy.release();
    made->previous = chain.last;
    made->next = nullptr;
    if (chain.last) chain.last->next = made;
    else chain.first = made;
    chain.last = made;
  }
  if (!chain.first) return false;
  return WriteStoredForm(bytes, copied, fHeader) == 0;
}

bool LayoutEditor::CopySelection() {
  // A user takes no methods out of his form.
  if (fUserMode)
    for (LayoutObject* o = fFirst; o; o = o->next) {
      if (!o->selected) continue;
      LayoutObjectIterator it(o, false, true, true);
      for (; it.current; it.current = it.following, it.Advance())
        if (it.current->IsEditable() && static_cast<EditableObject*>(it.current)->objectMethod != 0) {
          // A single method refuses the whole copy, not just the object that has it.
          RefuseUserChange(kUserRightRefusedCopyMethods);
          return false;
        }
    }
  std::vector<uint8_t> bytes;
  if (!SelectedObjectsForm(&bytes)) return false;
  // The clipboard is emptied after the user check and the writing have succeeded, so a refused
  // copy leaves its earlier content in place.
  if (TbZeroScrap() != 0) return false;
  return TbPutScrap(int32_t(bytes.size()), kObjectsScrap, bytes.data()) == 0;
}

bool LayoutEditor::CanPaste() const { return TbGetScrap(nullptr, kObjectsScrap, nullptr) > 0; }

bool LayoutEditor::CutSelection() {
  // The order matters: a cut that may not delete must not replace the clipboard, and nothing is
  // deleted until the copy is on it.
  if (!HasSelection() || !MayDeleteSelection() || !CopySelection()) return false;
  BeginUndoStep("Cut");
  DeleteSelection();
  return true;
}

bool LayoutEditor::Paste() {
  TbHandle h = TbNewHandle(0);
  if (!h) return false;
  const int32_t size = TbGetScrap(h, kObjectsScrap, nullptr);
  std::vector<uint8_t> bytes;
  // The bytes are taken when the handle really holds the size reported. Otherwise the vector stays
  // empty and InsertObjectsForm returns false at once.
  if (size > 0 && TbGetHandleSize(h) >= size) bytes.assign(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + size);
  TbDisposeHandle(h);
  return InsertObjectsForm(bytes, "Paste", nullptr, fTable);
}

// The source form gives copies and keeps its own objects. Its table goes along so that fields can
// be bound to it, and a drop on the same editor is refused.
bool LayoutEditor::DropObjectsOf(LayoutEditor& source, TbPoint at) {
  std::vector<uint8_t> bytes;
  if (&source == this || !source.SelectedObjectsForm(&bytes)) return false;
  return InsertObjectsForm(bytes, "Drop", &at, source.Table());
}

// Paste and drop both end here, paste with a null point. The bytes are loaded into a temporary
// editor, and bad data, user rights and unreachable subtables are refused there, before this form
// gets an undo step or an object.
bool LayoutEditor::InsertObjectsForm(const std::vector<uint8_t>& bytes, const std::string& label, const TbPoint* at,
                                     int16_t fromTable) {
  if (bytes.empty()) return false;
  LayoutEditor read(0);
  // Two pages are the least accepted, because the objects are taken from page 1.
  if (read.LoadFormData(bytes.data(), int32_t(bytes.size())) != 0 || read.PageCount() < 2) return false;
  read.SetCurrentPage(1);
  if (!read.GetLayoutObjectAt(-1)) return false;
  // A user brings no methods into his form; what he pastes becomes his own.
  if (fUserMode) {
    for (LayoutObject* p = read.GetLayoutObjectAt(-1); p; p = p->next) {
      LayoutObjectIterator it(p, false, true, true);
      for (; it.current; it.current = it.following, it.Advance())
        if (it.current->IsEditable() && static_cast<EditableObject*>(it.current)->objectMethod != 0) {
          RefuseUserChange(kUserRightRefusedMethods);
          return false;
        }
    }
    for (LayoutObject* p = read.GetLayoutObjectAt(-1); p; p = p->next) p->MarkUserCreated();
  }
  if (fromTable != fTable)
    for (LayoutObject* p = read.GetLayoutObjectAt(-1); p; p = p->next)
      if (!RebindToTable(p, fromTable)) return false;
  // Dropped, the objects' top-left corner comes to the point; pasted on the objects they were copied
  // from, they come a little aside.
  int32_t dh = 0, dv = 0;
  if (at) {
    // The corner is that of all the objects together, so their arrangement is kept. With lefts 50
    // and 80 and a drop at 200, dh is 150 and they come to 200 and 230.
    int32_t left = 32767, top = 32767;
    for (LayoutObject* p = read.GetLayoutObjectAt(-1); p; p = p->next) {
      left = std::min<int32_t>(left, p->bounds.left);
      top = std::min<int32_t>(top, p->bounds.top);
    }
    dh = at->h - left;
    dv = at->v - top;
  } else {
    bool over = false;
    for (LayoutObject* p = read.GetLayoutObjectAt(-1); p; p = p->next)
      for (LayoutObject* o = fFirst; o && !over; o = o->next) over = SameBounds(o->bounds, p->bounds);
    // One incoming object exactly over an existing one is enough to shift them all, 10 right and
    // 10 down.
    if (over) dh = dv = kPasteOffset;
  }
  BeginUndoStep(label);
  SelectOnly(nullptr);
  std::vector<std::string> names = ObjectNamesOfForm();
  std::vector<LayoutObject*> placed;
  // The head is taken until the page is empty. Unlinking comes first, so that an object is never
  // in the chains of both editors.
  while (LayoutObject* p = read.GetLayoutObjectAt(-1)) {
    read.UnlinkObject(p);
    SetEditorOfObject(p, this);
    p->layer = fHeader.currentLayer;
    if (at) p->MoveBy(Clamped(dh), Clamped(dv));
    else MoveBy(*p, dh, dv);
    // Names stay unique in the form.
    if (std::find(names.begin(), names.end(), p->name) != names.end()) {
      p->name.clear();
      NameNewObject(p);
    }
    // The final name joins the list, so two incoming objects with the same name are told apart as
    // well.
    names.push_back(p->name);
    InsertChainAfter(p, p, reinterpret_cast<LayoutObject*>(-1));
    p->selected = true;
    placed.push_back(p);
  }
  // An older flat form that has no record for one of them takes none.
  std::vector<uint8_t> probe;
  if (fOlder && !WriteForm(&probe)) {
    // The trial write counts for its success alone; its bytes are not used. On failure the placed
    // objects are taken out and deleted. This comes before the methods are copied, so a refusal
    // creates none.
    for (LayoutObject* p : placed) {
      UnlinkObject(p);
      delete p;
    }
    DropUndoStep();
    return false;
  }
  // Each copy has a method of its own.
  for (LayoutObject* p : placed)
    if (p->IsEditable()) {
      auto& data = static_cast<EditableObject&>(*p);
      data.objectMethod = CopyObjectMethod(data.objectMethod);
      if (data.objectMethod) fCopiedMethods.push_back(data.objectMethod);
    }
  SetModified();
  return true;
}

bool LayoutEditor::ChangeOrder(OrderChange change) {
  if (!HasSelection()) return false;
  StoreChain();
  std::vector<LayoutObject*> chain;
  for (LayoutObject* o = fFirst; o; o = o->next) chain.push_back(o);
  std::vector<LayoutObject*> order = chain;
  switch (change) {
    // Front is the tail of the chain, back its head. The partitions are stable, so both groups
    // keep their inner order: with A and B selected, A x B y becomes x y A B.
    case OrderChange::kToFront:
      std::stable_partition(order.begin(), order.end(), [](LayoutObject* o) { return !o->selected; });
      break;
    case OrderChange::kToBack:
      std::stable_partition(order.begin(), order.end(), [](LayoutObject* o) { return o->selected; });
      break;
    // Going up the list keeps neighbours together: in x A B with A and B selected, A passes x,
    // then B passes x, giving A B x.
    case OrderChange::kBackward:
      // Each selected object one place toward the head; the head stays.
      for (size_t i = 1; i < order.size(); ++i)
        if (order[i]->selected && !order[i - 1]->selected) std::swap(order[i], order[i - 1]);
      break;
    // The same from the other end. The index starts at the last but one, and going down keeps a
    // selected object from being carried along twice.
    case OrderChange::kForward:
      for (size_t i = order.size() - 1; i-- > 0;)
        if (order[i]->selected && !order[i + 1]->selected) std::swap(order[i], order[i + 1]);
      break;
  }
  // Objects already at their end change nothing, and then no undo step is made.
  if (order == chain) return false;
  BeginUndoStep("Order");
  // The undo step copied the objects; the page keeps its own, relinked in the new order.
  fFirst = fLast = nullptr;
  for (LayoutObject* o : order) {
    o->previous = fLast;
    o->next = nullptr;
    if (fLast) fLast->next = o;
    else fFirst = o;
    fLast = o;
  }
  StoreChain();
  SetModified();
  return true;
}

// The kinds are 1 for the low edge (left or top), 2 for the centre, 3 for the high edge and 4 for
// equal gaps; others leave that direction alone. The two directions are handled in turn within one
// undo step.
bool LayoutEditor::AlignSelection(int16_t horizontal, bool hDistribute, const std::string& hReference,
                                  int16_t vertical, bool vDistribute, const std::string& vReference) {
  // A direction lined up on an object does not distribute.
  if (!hReference.empty()) hDistribute = false;
  if (!vReference.empty()) vDistribute = false;
  auto named = [this](const std::string& name) -> const LayoutObject* {
    if (name.empty()) return nullptr;
    for (const LayoutObject* o = fFirst; o; o = o->next)
      if (o->name == name) return o;
    return nullptr;
  };
  std::vector<LayoutObject*> selected;
  for (LayoutObject* o = fFirst; o; o = o->next)
    if (o->selected) selected.push_back(o);
  if (selected.size() < 2) return false;
  std::vector<TbRect> before;
  for (LayoutObject* o : selected) before.push_back(o->bounds);
  BeginUndoStep("Align");
  for (int axis = 0; axis < 2; ++axis) {
    const int16_t kind = axis == 0 ? horizontal : vertical;
    const LayoutObject* reference = named(axis == 0 ? hReference : vReference);
    // Equal gaps always distribute. A reference name that no object bears gives null, and the
    // selection's own bounds then serve instead.
    const bool distribute = !reference && ((axis == 0 ? hDistribute : vDistribute) || kind == 4);
    if (kind < 1 || kind > 4 || (kind == 4 && reference)) continue;
    auto low = [axis](const LayoutObject* o) { return int32_t(axis == 0 ? o->bounds.left : o->bounds.top); };
    auto high = [axis](const LayoutObject* o) { return int32_t(axis == 0 ? o->bounds.right : o->bounds.bottom); };
    auto key = [&](const LayoutObject* o) {
      return kind == 2 ? (low(o) + high(o)) >> 1 : kind == 3 ? high(o) : low(o);
    };
    auto move = [axis](LayoutObject* o, int32_t by) { MoveBy(*o, axis == 0 ? by : 0, axis == 0 ? 0 : by); };
    if (distribute) {
      if (selected.size() < 3) continue;
      std::vector<LayoutObject*> sorted = selected;
      std::stable_sort(sorted.begin(), sorted.end(), [&](LayoutObject* a, LayoutObject* b) { return key(a) < key(b); });
      int32_t space = 0, at = 0;
      if (kind == 4) {
        int32_t least = 32767, most = 0, sizes = 0;
        for (LayoutObject* o : sorted) {
          least = std::min(least, low(o));
          most = std::max(most, high(o));
          sizes += high(o) - low(o);
        }
        // The free space is the full extent less the sizes. Objects at 0-10, 30-40 and 90-100
        // leave 70, so the middle one moves to 45-55 and the last stays. Overlaps can make it
        // negative.
        space = most - sizes - least;
        at = high(sorted.front());
      } else {
        space = key(sorted.back()) - key(sorted.front());
        at = key(sorted.front());
      }
      for (size_t i = 1; i < sorted.size(); ++i) {
        // Dividing what is left by the gaps left spreads the remainder: 10 over three gaps gives
        // 3, 3 and 4, and the last object lands exactly.
        const int32_t left = int32_t(sorted.size() - i);
        const int32_t step = space / left;
        space -= step;
        at += step;
        if (kind == 4) {
          move(sorted[i], at - low(sorted[i]));
          at = high(sorted[i]);
        } else {
          move(sorted[i], at - key(sorted[i]));
        }
      }
    } else {
      int32_t least = 32767, most = 0;
      for (LayoutObject* o : selected) {
        least = std::min(least, low(o));
        most = std::max(most, high(o));
      }
      if (reference) {
        // The edges are read before the loop moves anything, so a reference that is itself
        // selected moves by 0.
        least = low(reference);
        most = high(reference);
      }
      for (LayoutObject* o : selected) {
        const int32_t by = kind == 1 ? least - low(o) : kind == 3 ? most - high(o) : ((most + least) >> 1) - key(o);
        move(o, by);
      }
    }
  }
  // The bounds saved earlier decide the result: when no object has moved, the undo step is dropped
  // again.
  bool moved = false;
  for (size_t i = 0; i < selected.size(); ++i) moved = moved || !SameBounds(before[i], selected[i]->bounds);
  if (!moved) {
    DropUndoStep();
    return false;
  }
  for (LayoutObject* o : selected) o->GroupBoundsChanged();
  SetModified();
  return true;
}

// Adds to the selection the objects of the same kind in the page's chain, and returns whether any
// was added. Those on inactive layers are passed over; a layer number out of range counts as layer
// 0.
bool LayoutEditor::SelectSimilar(const LayoutObject* like) {
  if (!like) return false;
  bool changed = false;
  for (LayoutObject* o = fFirst; o; o = o->next) {
    if (o->GetKind() != like->GetKind() || o->selected) continue;
    if (!fHeader.layers[o->layer < kLayerCount ? o->layer : 0].active) continue;
    o->Select();
    changed = true;
  }
  return changed;
}

bool LayoutEditor::ResizeToContent(LayoutObject* object) {
  if (!object || !object->IsFreelyResizable()) return false;
  int16_t width = 0, height = 0;
  GetContentSize(*object, &width, &height);
  const TbRect& b = object->bounds;
  if (b.right - b.left == width && b.bottom - b.top == height) return false;
  BeginUndoStep("Size to Content");
  // The top-left corner stays, and the right and bottom edges follow the content.
  object->SetBounds(TbRect{b.top, b.left, Clamped(b.top + height), Clamped(b.left + width)});
  object->GroupBoundsChanged();
  SetModified();
  return true;
}
