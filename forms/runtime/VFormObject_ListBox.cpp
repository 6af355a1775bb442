#include "forms/runtime/VFormObject_ListBox.h"


#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormEntry.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr const char* kInterprocessPrefix = "<>";

}  // namespace

VFormObject_ListBox::VFormObject_ListBox(VFormContext* context, RuntimeObjectRecord* record, int32_t page)
    : VFormObject(context, record, page) {}

VFormObject_ListBox::~VFormObject_ListBox() {
  // Without a window the view that held the grid is gone, and the grid with it.
  if (VFormGridView* grid = GetGrid()) delete grid;
}

VFormGridView* VFormObject_ListBox::GetGrid() const { return GetContext()->FindWindow() ? fGrid : nullptr; }

bool VFormObject_ListBox::GetEventMask(uint32_t words[kStoredEventWords]) const {
  words[0] = GetRecord()->eventWords[0];
  words[1] = GetRecord()->eventWords[1];
  return GetRecord()->methodNumber != 0;
}

void VFormObject_ListBox::MakeGrid() {
  VFormWindow* window = GetContext()->FindWindow();
  if (fGrid || !window || !window->GetView()) return;
  const ObjectRect rect = GetWindowRect();
  const VRect place(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  fGrid = new VFormGridView(window->GetView(), &place, this);
  ReadDefinition();
  // The record's variable holds the row selection; an interprocess one is named with its prefix.
  std::string name = GetRecord()->variable;
  if (!name.empty() && (GetRecord()->flags & kRecordFlagInterprocess)) name = kInterprocessPrefix + name;
  VStr<63> variable;
  variable.FromCString(name.c_str(), kCharSetMac);
  fGrid->BindSelection(variable);
  fGrid->SyncRowCount();
  fGrid->SetVisible(!GetRecord()->IsHidden());
}

void VFormObject_ListBox::ReadDefinition() {
  const std::vector<uint8_t>& stored = GetRecord()->gridDefinition;
  const std::vector<uint8_t>& chunks = GetRecord()->gridChunks;
  if (!stored.empty())
    fDefinitionError = fGrid->ReadDefinitionBytes(stored.data(), stored.size());
  else if (!chunks.empty())
    fDefinitionError = fGrid->ReadChunkBytes(chunks.data(), chunks.size());
  else
    fDefinitionError = 0;
}

void VFormObject_ListBox::LoadValue(bool) {
  MakeGrid();
  if (VFormGridView* grid = GetGrid()) grid->SyncRowCount();
}

void VFormObject_ListBox::Draw(VPainter& painter) {
  MakeGrid();
  // The grid draws itself as a view; each drawing of the form is a refresh of its rows.
  if (VFormGridView* grid = GetGrid())
    if (grid->SyncRowCount()) grid->Invalidate(kRedrawLater);
  if (GetRecord()->borderStyle != 0 || GetContext()->GetFocusObject() == this) DrawFocusFrame(painter, GetWindowRect());
}

bool VFormObject_ListBox::CanTakeFocus(int16_t) const { return !IsDisabled() && !GetRecord()->IsHidden(); }

void VFormObject_ListBox::HandleMouseDown(int32_t, int16_t, int16_t) {
  // Clicks reach the grid as a view; one that reaches the form is on the object's border.
  GetContext()->SetFocusObject(this, kFocusByClick);
}

bool VFormObject_ListBox::HandleKey(uint8_t, int16_t, uint16_t) { return false; }

void VFormObject_ListBox::GainFocus(int16_t how) {
  if (VFormGridView* grid = GetGrid()) grid->RequestFocus();
  VFormObject::GainFocus(how);
  Invalidate();
}

bool VFormObject_ListBox::LoseFocus(bool validate) {
  if (VFormGridView* grid = GetGrid()) {
    if (validate) grid->CommitCellEntry();
    if (grid->IsFocused())
      if (VFormWindow* window = GetContext()->FindWindow()) window->GetView()->RequestFocus();
  }
  Invalidate();
  return VFormObject::LoseFocus(validate);
}

int32_t VFormObject_ListBox::RunGridEvent(const VFrameScriptContext& context) {
  fLastEvent = context;
  return PostFormEvent(int16_t(context.event), 0);
}

// Dragging rows and objects between forms is not offered: no drag takes place.
bool VFormObject_ListBox::TrackRowDrag(const VClic&, int32_t* dropRow, bool* movedInside) {
  *dropRow = -1;
  *movedInside = false;
  return false;
}

uint8_t VFormObject_ListBox::GetKeystroke() const {
  FormEntry* entry = GetContext()->GetEntryContext();
  return entry ? entry->KeystrokeCell() : fKeystroke;
}

void VFormObject_ListBox::SetKeystroke(uint8_t character) {
  if (FormEntry* entry = GetContext()->GetEntryContext())
    entry->KeystrokeCell() = character;
  else
    fKeystroke = character;
}

void VFormObject_ListBox::NoteEntryChange() {
  if (FormEntry* entry = GetContext()->GetEntryContext()) entry->SetUpdateFlags();
}

bool VFormObject_ListBox::HoldsEntryFocus() const { return GetContext()->GetFocusObject() == this; }

void VFormObject_ListBox::FocusRequested() { GetContext()->SetFocusObject(this, kFocusByClick); }

bool VFormObject_ListBox::IsWindowActive() const {
  VFormWindow* window = GetContext()->FindWindow();
  return !window || window->IsInActiveWindow();
}

void VFormObject_ListBox::RedrawFormNow() {
  if (VFormWindow* window = GetContext()->FindWindow()) window->GetView()->Invalidate(kRedrawNow);
}

// Columns have no methods of their own here: the list box's method runs for them.
int32_t VFormObject_ListBox::GetColumnMethodResult(int16_t) const { return 0; }
