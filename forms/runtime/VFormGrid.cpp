/*
 * Hosts a list box's grid as a child view of the form's view and carries requests between the two.
 * The view is created the first time LoadValue or Draw finds a window, so code that runs outside
 * that set-up tests GetGrid for null. Focus requests, keystrokes and entry changes raised by the
 * grid go to the form context or its entry context. Object commands come the other way:
 * FindDesignatedColumn answers a column number and whether its header was meant, the same pair
 * that ApplyChange takes to set fonts, colours, entry and scrolling.
 */
#include "forms/runtime/VFormGrid.h"

#include <algorithm>

#include "forms/runtime/FormObjectDrag.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormEntry.h"
#include "forms/runtime/FormObjectOperations.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeSupport.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr const char* kInterprocessPrefix = "<>";
constexpr uint8_t kStyleBold = 1, kStyleItalic = 2, kStyleUnderline = 4;

// COLORREF keeps red in its low byte while the grid takes red in the high one, so the outer bytes
// change places and green stays: RGB(0xB8, 0xD4, 0xF8) is stored as 0xF8D4B8 and comes out as
// 0xB8D4F8.
int32_t ToRgb(COLORREF color) {
  return int32_t(((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF));
}

// The font attributes a change sets, with the mask of those it sets; false for another change.
bool FontOfChange(const FormObjectChange& change, VGridFont* font, int32_t* mask) {
  switch (change.kind) {
    case kChangeFont:
      font->SetFontNumber(int16_t(change.values[0]));
      *mask = VGridFont::kFontNumber;
      return true;
    case kChangeFontSize:
      font->SetSize(int16_t(change.values[0]));
      *mask = VGridFont::kSize;
      return true;
    // The value replaces the whole style, so the mask covers all three attributes, the cleared
    // ones too: 5 sets bold and underline and takes italic off, 0 gives plain text.
    case kChangeFontStyle:
      font->SetBold((change.values[0] & kStyleBold) != 0);
      font->SetItalic((change.values[0] & kStyleItalic) != 0);
      font->SetUnderline((change.values[0] & kStyleUnderline) != 0);
      *mask = VGridFont::kBold | VGridFont::kItalic | VGridFont::kUnderline;
      return true;
    default: return false;
  }
}

// Names are compared as bytes in the Macintosh character set, the one MakeGrid also uses for the
// record's variable name.
std::string Plain(const VString& text) {
  char bytes[256];
  text.ToCString(bytes, sizeof bytes, kCharSetMac);
  return bytes;
}

}  // namespace

VFormGrid::VFormGrid(VFormContext* context, RuntimeObjectRecord* record, int32_t page)
    : VFormFrame(context, record, page) {}

// The grid is the hosted frame, deleted with the object unless its window's views took it first.
VFormGrid::~VFormGrid() = default;

// The cast holds because MakeGrid hosts nothing but a VFormGridView; a null frame stays null.
VFormGridView* VFormGrid::GetGrid() const { return static_cast<VFormGridView*>(GetHostedFrame()); }

// The words are filled in even when the answer is false, which means the list box has no method to
// run.
bool VFormGrid::GetEventMask(uint32_t words[kStoredEventWords]) const {
  words[0] = GetRecord()->eventWords[0];
  words[1] = GetRecord()->eventWords[1];
  return GetRecord()->methodNumber != 0;
}

// Safe to call repeatedly: it returns at once when the grid exists or the form has no window view
// yet, and a later LoadValue or Draw tries again.
void VFormGrid::MakeGrid() {
  VFormWindow* window = GetContext()->FindWindow();
  if (GetGrid() || !window || !window->GetView()) return;
  const ObjectRect rect = GetWindowRect();
  const VRect place(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  VFormGridView* grid = new VFormGridView(window->GetView(), &place, this);
  // Hosted before the definition is read, because ReadDefinition reaches the grid through GetGrid.
  SetHostedFrame(grid);
  ReadDefinition();
  grid->SetVariableOwner(GetContext());
  // The record's variable holds the row selection; an interprocess one is named with its prefix.
  std::string name = GetRecord()->variable;
  // A variable "sel" with the interprocess flag is bound as "<>sel"; an empty name gets no prefix
  // and stays empty.
  if (!name.empty() && (GetRecord()->flags & kRecordFlagInterprocess)) name = kInterprocessPrefix + name;
  VStr<63> variable;
  variable.FromCString(name.c_str(), kCharSetMac);
  grid->BindListBoxVariable(variable);
  grid->PrepareListBox();
  grid->SyncRowCount();
  grid->SetVisible(!GetRecord()->IsHidden());
}

// The stored block wins over the chunks when the record has both; a record with neither counts as
// no error. A read error is kept for GetDefinitionError and does not stop MakeGrid from finishing
// the set-up.
void VFormGrid::ReadDefinition() {
  const std::vector<uint8_t>& stored = GetRecord()->gridDefinition;
  const std::vector<uint8_t>& chunks = GetRecord()->gridChunks;
  if (!stored.empty())
    fDefinitionError = GetGrid()->ReadDefinitionBytes(stored.data(), stored.size());
  else if (!chunks.empty())
    fDefinitionError = GetGrid()->ReadChunkBytes(chunks.data(), chunks.size());
  else
    fDefinitionError = 0;
}

// The defaults flag is ignored: the rows come from the arrays, so loading means making the grid if
// need be and counting its rows again.
void VFormGrid::LoadValue(bool) {
  MakeGrid();
  if (VFormGridView* grid = GetGrid()) grid->SyncRowCount();
}

void VFormGrid::Draw(VPainter& painter) {
  MakeGrid();
  // The grid draws itself as a view; each drawing of the form is a refresh of its rows.
  if (VFormGridView* grid = GetGrid())
    if (grid->SyncRowCount()) grid->Invalidate(kRedrawLater);
  DrawBorder(painter);
  // The focus frame is drawn just for a list box without a border style of its own.
  if (GetRecord()->borderStyle == 0 && IsFocusObject()) DrawFocusFrame(painter, GetWindowRect());
}

bool VFormGrid::CanTakeFocus(int16_t) const { return !IsDisabled() && !GetRecord()->IsHidden(); }

void VFormGrid::HandleMouseDown(int32_t, int16_t, int16_t) {
  // Clicks reach the grid as a view; one that reaches the form is on the object's border.
  GetContext()->SetFocusObject(this, kFocusByClick);
}

bool VFormGrid::HandleKey(uint8_t, int16_t, uint16_t) { return false; }

void VFormGrid::GainFocus(int16_t how) {
  if (VFormGridView* grid = GetGrid()) grid->RequestFocus();
  VFormObject::GainFocus(how);
  Invalidate();
}

// Ends entry in the grid before the base class answers whether the focus may go. With validation
// the open cell entry is committed while events are on, so the commit can raise its own; without
// it the entry is not committed.
bool VFormGrid::LoseFocus(bool validate) {
  if (VFormGridView* grid = GetGrid()) {
    // Left without validation, the grid's leaving raises no event.
    const bool eventsOn = SetEventsOn(validate);
    if (validate) grid->CommitCellEntry();
    // The keyboard focus goes back to the form's view if the grid still has it. This has to happen
    // before the event setting is restored, since it is the step that makes the grid leave.
    if (grid->IsFocused())
      if (VFormWindow* window = GetContext()->FindWindow()) window->GetView()->RequestFocus();
    SetEventsOn(eventsOn);
  }
  Invalidate();
  return VFormObject::LoseFocus(validate);
}

// The event's column is kept for the methods to ask; a column with a method of its own runs it first.
void VFormGrid::FrameEventRaised(const VFrameScriptContext* context, int32_t event) {
  // An event raised without a context leaves the last event as it was.
  if (!context) return;
  fLastEvent = *context;
  // The context may carry kNoContextEvent, which stands for the event the raiser asked for, so the
  // copy takes the code really raised.
  fLastEvent.event = event;
  if (context->target == VFrameScriptContext::kTargetColumnMethod) RunSubObjectMethod(context->methodId, event);
}

// The row just pressed is the grid's anchor.
bool VFormGrid::TrackRowDrag(const VClic& clic, int32_t* dropRow, bool* movedInside) {
  // Without a grid the drag is started with row 0.
  VFormGridView* grid = GetGrid();
  return StartListBoxRowDrag(*this, grid ? grid->GetAnchorRow() : 0, clic, dropRow, movedInside);
}

// The character lives in the entry context's cell while there is one and in fKeystroke otherwise.
// SetKeystroke makes the same choice, so a character set by a method is the one read back.
uint8_t VFormGrid::GetKeystroke() const {
  FormEntry* entry = GetContext()->GetEntryContext();
  return entry ? entry->KeystrokeCell() : fKeystroke;
}

void VFormGrid::SetKeystroke(uint8_t character) {
  if (FormEntry* entry = GetContext()->GetEntryContext())
    entry->KeystrokeCell() = character;
  else
    fKeystroke = character;
}

void VFormGrid::NoteEntryChange() {
  if (FormEntry* entry = GetContext()->GetEntryContext()) entry->SetUpdateFlags();
}

// Other kinds of value are dropped, and so is a long integer when no entry is running. The value
// is owned here and is freed on each way out.
void VFormGrid::FrameValueChanged(bool, std::unique_ptr<VValueSingle> value) {
  if (!value || value->GetValueKind() != kValueLong) return;
  if (FormEntry* entry = GetContext()->GetEntryContext()) entry->SetFrameValue(value->GetLong());
}

bool VFormGrid::HoldsEntryFocus() const { return IsFocusObject(); }

void VFormGrid::FocusRequested() { GetContext()->SetFocusObject(this, kFocusByClick); }

// A form without a window counts as active.
bool VFormGrid::IsWindowActive() const {
  VFormWindow* window = GetContext()->FindWindow();
  return !window || window->IsInActiveWindow();
}

void VFormGrid::RedrawFormNow() {
  if (VFormWindow* window = GetContext()->FindWindow()) window->GetView()->Invalidate(kRedrawNow);
}

// Columns have no methods of their own here: the list box's method runs for them.
int32_t VFormGrid::GetColumnMethodResult(int16_t) const { return 0; }

// Fonts and colours go to the columns' cells or to the headers; the text colour is the font's, the
// background the even and odd rows' (the alternate background the odd rows', when one is given).
void VFormGrid::ApplyChange(int32_t column, bool header, const FormObjectChange& change) {
  // Font changes are settled first and return; the colour cases fall out of the switch to the code
  // below it, and the others return from inside it.
  VFormGridView* grid = GetGrid();
  if (!grid) return;
  VGridFont font;
  int32_t mask = 0;
  if (FontOfChange(change, &font, &mask)) {
    if (header) grid->SetHeaderFont(column, font, mask);
    else grid->SetColumnFont(column, font, mask);
    return;
  }
  // Colours run from 0 to 0xFFFFFF, so -1 can mark one the change does not set.
  int32_t fore = -1, even = -1, odd = -1;
  switch (change.kind) {
    case kChangeColors: {
      COLORREF color;
      // A colour number that cannot be resolved leaves its colour unset.
      if (ColorNumberToRGB(int16_t(change.values[0]), &color)) fore = ToRgb(color);
      if (ColorNumberToRGB(int16_t(change.values[1]), &color)) even = odd = ToRgb(color);
      break;
    }
    case kChangeRGBColors:
      if (change.values[0] >= 0) fore = change.values[0] & 0xFFFFFF;
      // Sets both row colours first, so that the alternate one can then replace the odd rows':
      // values -1, 0xFF0000, 0x00FF00 leave the text alone and give even rows 0xFF0000 and odd
      // rows 0x00FF00.
      if (change.values[1] >= 0) even = odd = change.values[1] & 0xFFFFFF;
      if (change.values[2] >= 0) odd = change.values[2] & 0xFFFFFF;
      break;
    case kChangeEnterable:
      if (!header) grid->SetColumnEnterable(column, change.flag);
      return;
    case kChangeScrollBars:
      // Scroll bars and scrolling belong to the whole list box, so they are taken for column 0 and
      // not for a single column.
      if (column == 0) grid->SetScrollBarsShown(change.values[0] != 0, change.values[1] != 0);
      grid->Invalidate(kRedrawLater);
      return;
    case kChangeScrollTo:
      // A negative row stands for the anchor row, the one last pressed.
      if (column == 0) grid->ScrollToRow(change.values[0] < 0 ? grid->GetAnchorRow() : change.values[0], change.flag);
      return;
    case kChangeRedraw: grid->Invalidate(kRedrawLater); return;
    default: return;
  }
  if (fore >= 0) {
    // The mask limits the change to the colour; the font's other attributes are still unset here
    // and must not reach the cells.
    font.SetColor(fore);
    if (header) grid->SetHeaderFont(column, font, VGridFont::kColor);
    else grid->SetColumnFont(column, font, VGridFont::kColor);
  }
  // Headers take no row background.
  if (even >= 0 && !header) {
    VGridColor colors;
    colors.SetColors(even, odd);
    grid->SetColumnColors(column, colors, VGridColor::kEven | VGridColor::kOdd);
  }
}

// Columns count from 1: a search starts with `after` 0 and goes on from the last number found. The
// header flag means something only when the answer is not 0, since a failed search by name may
// leave it true.
int32_t VFormGrid::FindDesignatedColumn(const FormObjectDesignation& objects, int32_t after,
                                                  bool* header) const {
  VFormGridView* grid = GetGrid();
  if (!grid || objects.field) return 0;
  // The name is a length byte followed by its characters: 3, 'C', 'o', 'l' gives "Col".
  const std::string wanted(reinterpret_cast<const char*>(objects.name + 1), objects.name[0]);
  for (int32_t n = after + 1; n <= grid->GetColumnCount(); ++n) {
    const VGridColumn& c = *grid->GetColumn(n);
    *header = false;
    if (objects.byName) {
      // The column's own name is tried before its header's, so when both match the column is
      // answered.
      if (ObjectNameMatches(wanted, Plain(c.GetObjectName()))) return n;
      *header = true;
      if (ObjectNameMatches(wanted, Plain(c.GetHeader().objectName))) return n;
    } else {
      VStr<255> variable;
      grid->GetColumnVariableNameShown(n, variable);
      // Variable names must be equal byte for byte. An empty name matches nothing, otherwise it
      // would find columns that show no variable.
      if (!wanted.empty() && Plain(variable) == wanted) return n;
    }
  }
  return 0;
}
