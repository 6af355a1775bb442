/*
 * Edits the columns and headers of a list box on the form page through a live grid view built from
 * the object's stored chunks. The grid holds the layout, while fColumns and fHeaders hold each
 * part's name, method and selection; column n of the grid is index n - 1 in both lists, so all
 * three must stay in step. An edit becomes part of the form when MarkFormChanged copies the lists
 * into the grid and the grid's bytes into the chunks. Undo goes back one step by rebuilding the
 * grid from an earlier copy of those chunks. A failed load leaves fGrid null.
 */
#include "design/formeditor/LayoutGridEditing.h"

#include <algorithm>
#include <cstring>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutGridPartProperties.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formobjects/PropertyNumbers.h"
#include "design/formobjects/PropertyTables.h"
#include "design/methods/CommentRecord.h"
#include "design/methods/MethodEditor.h"
#include "language/core/MethodCodeServices.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr size_t kGroupHead = 12;  // 'FORM', its size and its kind
constexpr int16_t kUndoStrings = 672, kUndoColumnsText = 163;

std::string Std(const VString& text) {
  std::string out;
  for (int32_t i = 1; i <= text.GetLength(); ++i) out += char(text.GetUniChar(i));
  return out;
}

VStr<255> Text(const std::string& s) {
  VStr<255> text;
  text.FromCString(s.c_str(), kCharSetMac);
  return text;
}

// The list box keeps its grid's chunks bare; the grid reads and writes them in a group of their own,
// whose head (and the order of its size) an empty grid's group gives.
std::vector<uint8_t> InGroup(const std::vector<uint8_t>& emptyGroup, const std::vector<uint8_t>& chunks) {
  if (emptyGroup.size() < kGroupHead) return {};
  std::vector<uint8_t> out(emptyGroup.begin(), emptyGroup.begin() + kGroupHead);
  uint32_t emptySize = 0;
  std::memcpy(&emptySize, out.data() + 4, 4);
  // The head's size field leaves out the first 8 bytes, the tag and the size itself. If it matches
  // the empty group's real length when read in the machine's own order, the grid writes sizes that
  // way; otherwise the size goes in high byte first.
  const bool native = emptySize == emptyGroup.size() - 8;
  // The 4 bytes of the kind count too: 100 bytes of chunks give a size of 104 in a group of 112
  // bytes.
  const uint32_t size = uint32_t(4 + chunks.size());
  const uint8_t big[4] = {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size)};
  if (native) std::memcpy(out.data() + 4, &size, 4);
  else std::memcpy(out.data() + 4, big, 4);
  out.insert(out.end(), chunks.begin(), chunks.end());
  return out;
}

// A copy of a structure resource under a new unused number of its type; 0 when there is none to copy.
int16_t CopyStructureResource(TbTypeCode type, int16_t from, int16_t to) {
  TbHandle h = Get1PseudoResource(type, from);
  if (!h) return 0;
  const int32_t size = TbGetHandleSize(h);
  std::vector<uint8_t> bytes(size_t(std::max(size, 0)));
  if (size > 0) std::memcpy(bytes.data(), *h, size_t(size));
  ReleasePseudoResourceLock(type, from);
  if (to == 0) to = UniquePseudoResourceID(type);
  return to > 0 && WriteNewPseudoResource(bytes.data(), int32_t(bytes.size()), type, to, 0) ? to : 0;
}

}  // namespace

LayoutGridEditing::LayoutGridEditing(LayoutEditor& editor, VLayoutGrid& object, TbWindowPtr window)
    : fEditor(editor), fObject(object), fHost(std::make_unique<VWindow>(nullptr, window)) {
  const VRect place(0, 0, 10, 10);
  fGrid = new VLayoutGridView(fHost.get(), &place, this);
  if (!LoadGrid()) {
    delete fGrid;
    fGrid = nullptr;
    return;
  }
  ReadSubObjects();
  Place();
}

LayoutGridEditing::~LayoutGridEditing() {
  // The grid was built inside fHost, so it goes first; the members are destroyed only after this
  // body.
  delete fGrid;
  fGrid = nullptr;
}

bool LayoutGridEditing::LoadGrid() {
  if (fObject.gridChunks.empty()) return true;
  // The head comes from the grid's own bytes while it is still empty, so this must run on a
  // freshly built grid. Undo builds a new one before it loads.
  const std::vector<uint8_t> group = InGroup(fGrid->ChunkBytes(), fObject.gridChunks);
  if (group.empty() || fGrid->ReadChunkBytes(group.data(), group.size()) != 0) return false;
  fGrid->MakeHeaderSelection();
  fGrid->MakeColumnSelection();
  return true;
}

void LayoutGridEditing::ReadSubObjects() {
  fColumns.assign(size_t(fGrid->GetColumnCount()), SubObject());
  fHeaders.assign(size_t(fGrid->GetColumnCount()), SubObject());
  for (int32_t n = 1; n <= fGrid->GetColumnCount(); ++n) {
    VStr<255> name;
    fGrid->GetColumnName(n, name);
    // Each made name goes into the list at once, so the next call sees it: two unnamed columns
    // with no other names about become Column1 and Column2.
    fColumns[size_t(n - 1)].name = name.GetLength() > 0 ? Std(name) : NewName("Column");
    fColumns[size_t(n - 1)].method = fGrid->GetColumnMethodId(n);
    fGrid->GetHeaderName(n, name);
    fHeaders[size_t(n - 1)].name = name.GetLength() > 0 ? Std(name) : NewName("Header");
  }
}

// Takes the lowest number free in both lists, since columns and headers share one set of names:
// with Column1 and Column3 in use, the answer is Column2. The loop ends because the lists are
// finite.
std::string LayoutGridEditing::NewName(const char* stem) const {
  for (int32_t n = 1;; ++n) {
    const std::string name = stem + std::to_string(n);
    auto taken = [&](const std::vector<SubObject>& list) {
      return std::any_of(list.begin(), list.end(), [&](const SubObject& o) { return o.name == name; });
    };
    if (!taken(fColumns) && !taken(fHeaders)) return name;
  }
}

void LayoutGridEditing::Place() {
  if (!fGrid) return;
  const TbRect r = fEditor.FormToWindowRect(fObject.bounds);
  fGrid->SetPosition(r.left, r.top, kRedrawNone);
  fGrid->SetSize(std::max(r.right - r.left, 1), std::max(r.bottom - r.top, 1), kRedrawNone);
  // The editor shows as many rows as the box holds.
  const int32_t rowHeight = std::max<int32_t>(fGrid->GetDefaultRowHeight(), 1);
  // A box 105 high with rows of 20 gets 5 rows; the part row is dropped, and a box lower than one
  // row still gets one.
  fGrid->SetRowCount(std::max<int32_t>((r.bottom - r.top) / rowHeight, 1), false);
}

// The grid's bytes are what is kept, so names and methods must be in the grid before ChunkBytes is
// called.
void LayoutGridEditing::StoreGrid() {
  if (!fGrid) return;
  for (int32_t n = 1; n <= fGrid->GetColumnCount() && size_t(n) <= fColumns.size(); ++n) {
    fGrid->SetColumnName(n, Text(fColumns[size_t(n - 1)].name));
    fGrid->SetHeaderName(n, Text(fHeaders[size_t(n - 1)].name));
    fGrid->SetColumnMethodId(n, fColumns[size_t(n - 1)].method);
  }
  const std::vector<uint8_t> group = fGrid->ChunkBytes();
  if (group.size() < kGroupHead) return;  // nothing written: the chunks stay as they were
  // The group's head is cut off here and put back by InGroup on loading.
  fObject.gridChunks.assign(group.begin() + kGroupHead, group.end());
}

// False means the press fell outside the grid or there is none. The right and bottom edges count
// as outside: a grid at 10 that is 50 wide takes x from 10 to 59.
bool LayoutGridEditing::Press(const TbEventRecord& event) {
  if (!fGrid) return false;
  VClic clic(event, fHost->GetMacWindow());
  int32_t x = 0, y = 0;
  fGrid->GetWindowPosition(&x, &y);
  if (clic.GetX() < x || clic.GetY() < y || clic.GetX() >= x + fGrid->GetWidth() || clic.GetY() >= y + fGrid->GetHeight())
    return false;
  clic.CountClicks();
  fHost->HandleClick(clic);
  return true;
}

void LayoutGridEditing::Draw() {
  if (!fGrid) return;
  Place();
  fGrid->Invalidate(kRedrawNow);
}

// Reading the flag clears it, so several changes between two calls are reported once.
bool LayoutGridEditing::TakeChanged() {
  const bool was = fChanged;
  fChanged = false;
  return was;
}

bool LayoutGridEditing::Undo() {
  if (!fHasUndo || !fGrid) return false;
  // Cleared at once, so a step can be undone only once; the state being undone is not kept.
  fHasUndo = false;
  fObject.gridChunks = fUndoChunks;
  delete fGrid;
  const VRect place(0, 0, 10, 10);
  fGrid = new VLayoutGridView(fHost.get(), &place, this);
  if (!LoadGrid()) {
    delete fGrid;
    fGrid = nullptr;
    return false;
  }
  ReadSubObjects();
  // The methods of columns the undo brought back are theirs again.
  for (const SubObject& column : fColumns)
    if (column.method != 0) fEditor.KeepMethod(column.method);
  Place();
  // The chunks already hold the restored state, so no StoreGrid is needed and MarkFormChanged is
  // not called.
  fEditor.SetModified();
  fChanged = true;
  return true;
}

void LayoutGridEditing::RefreshPropertyList(bool, bool) {
  // The list follows the columns or headers selected.
  RefreshPropertiesWindow();
}

void LayoutGridEditing::OpenPropertyList() {}

void LayoutGridEditing::MarkFormChanged(bool changed) {
  if (!changed) return;
  // Stored before the editor is told, so that a form written on SetModified has the new chunks.
  StoreGrid();
  fEditor.SetModified();
  fChanged = true;
}

// Mode 0 makes the range the whole selection, mode 1 adds it and any other mode takes it away.
// With five columns, first 2 and count 3 in mode 0 leave columns 2 to 4 selected; a first below 1
// means all of them.
void LayoutGridEditing::Select(std::vector<SubObject>& objects, bool headers, int32_t first, int32_t count,
                               int16_t mode) {
  const int32_t total = int32_t(objects.size());
  if (first < 1) {
    first = 1;
    count = total;
  }
  const int32_t last = std::min(total, first + std::max(count, 0) - 1);
  for (int32_t n = 1; n <= total; ++n) {
    const bool inside = n >= first && n <= last;
    SubObject& o = objects[size_t(n - 1)];
    if (mode == 0) o.selected = inside;
    else if (inside) o.selected = mode == 1;
  }
  if (headers) fGrid->SelectHeaders(first, count, mode);
  else fGrid->SelectColumnFlags(first, count, mode);
  RefreshPropertyList(true, false);
}

void LayoutGridEditing::SelectColumns(int32_t first, int32_t count, int16_t mode) {
  if (fGrid) Select(fColumns, false, first, count, mode);
}

void LayoutGridEditing::SelectHeaders(int32_t first, int32_t count, int16_t mode) {
  if (fGrid) Select(fHeaders, true, first, count, mode);
}

// The target counts positions after the column is taken out: moving 1 to 3 turns A B C D into B C
// A D. Only the lists are reordered here, not the grid's columns.
void LayoutGridEditing::RenumberMovedColumn(int32_t from, int32_t to) {
  for (auto* list : {&fColumns, &fHeaders}) {
    const int32_t total = int32_t(list->size());
    if (from < 1 || from > total || to < 1 || to > total || from == to) continue;
    SubObject moved = (*list)[size_t(from - 1)];
    list->erase(list->begin() + (from - 1));
    list->insert(list->begin() + (to - 1), moved);
  }
}

int16_t LayoutGridEditing::EditColumnMethod(int32_t column) {
  if (column < 1 || size_t(column) > fColumns.size()) return 0;
  SubObject& o = fColumns[size_t(column - 1)];
  // A method is made at the first edit, and its number is stored in the form before the method
  // editor opens. When it cannot be made, the column stays without one and 0 is returned.
  if (o.method == 0) {
    int16_t number = 0;
    if (!SaveMethodCode(&number, nullptr, 0, nullptr) || number == 0) return 0;
    o.method = number;
    MarkFormChanged(true);
  }
  OpenMethodEditor(o.method);
  return o.method;
}

void LayoutGridEditing::OpenUndoStep(int16_t kind) {
  if (kind != VLayoutGridView::kUndoColumns) return;
  // This copies the chunks as last stored, so it must run before MarkFormChanged stores the change
  // it is to undo. It replaces any earlier step.
  fUndoChunks = fObject.gridChunks;
  fHasUndo = true;
  unsigned char text[256] = {0};
  TbGetIndString(text, kUndoStrings, kUndoColumnsText);
  fUndoText = text[0] ? std::string(reinterpret_cast<char*>(text + 1), text[0]) : std::string("Undo Columns");
}

void LayoutGridEditing::InsertColumns(int32_t position, int32_t count) {
  if (!fGrid || count <= 0) return;
  // One past the last column is allowed, to append: with three columns, position 9 becomes 4.
  position = std::clamp(position, 1, fGrid->GetColumnCount() + 1);
  fGrid->InsertColumns(position, count, true);
  for (int32_t i = 0; i < count; ++i) {
    SubObject column{NewName("Column"), 0, false};
    fColumns.insert(fColumns.begin() + (position - 1 + i), column);
    SubObject header{NewName("Header"), 0, false};
    fHeaders.insert(fHeaders.begin() + (position - 1 + i), header);
    VGridColumn* made = fGrid->GetColumn(position + i);
    if (made) made->SetTitle(Text(header.name));
  }
  Place();
}

void LayoutGridEditing::DeleteColumns(int32_t first, int32_t count) {
  if (!fGrid || first < 1 || first > fGrid->GetColumnCount()) return;
  // With five columns, first 4 and count 10 delete only columns 4 and 5.
  count = std::min(count, fGrid->GetColumnCount() - first + 1);
  if (count <= 0) return;
  // The method numbers are read before the lists shrink. They are only handed over for deletion,
  // and Undo can claim them back with KeepMethod.
  for (int32_t n = first; n < first + count; ++n)
    if (const int16_t method = fColumns[size_t(n - 1)].method) fEditor.AddMethodToDelete(method);
  fGrid->DeleteColumns(first, count, true, true);
  fColumns.erase(fColumns.begin() + (first - 1), fColumns.begin() + (first - 1 + count));
  fHeaders.erase(fHeaders.begin() + (first - 1), fHeaders.begin() + (first - 1 + count));
}

int16_t LayoutGridEditing::DuplicateColumnMethod(int16_t method) {
  const int16_t copy = CopyStructureResource(kTypeMethodCode, method, 0);
  // The comment takes the same number as the copied code. A method without a comment is still
  // duplicated.
  if (copy != 0) CopyStructureResource(kCommentMethod, method, copy);
  return copy;
}

void LayoutGridEditing::SetSubObjectMethodId(int32_t column, int16_t id) {
  if (column >= 1 && size_t(column) <= fColumns.size()) fColumns[size_t(column - 1)].method = id;
}

// Headers win over columns: with header 2 and column 5 selected, the answer is 2 alone, with
// headers true. When nothing is selected, the list is empty and headers is false.
std::vector<int32_t> LayoutGridEditing::SelectedParts(bool* headers) const {
  std::vector<int32_t> parts;
  for (bool header : {true, false}) {
    const std::vector<SubObject>& list = header ? fHeaders : fColumns;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].selected) parts.push_back(int32_t(i + 1));
    *headers = header;
    if (!parts.empty()) break;
  }
  return parts;
}

bool LayoutGridEditing::HasSelectedParts() const {
  bool headers = false;
  return fGrid && !SelectedParts(&headers).empty();
}

int16_t LayoutGridEditing::PartPropertyState(int32_t property) const {
  bool headers = false;
  const std::vector<int32_t> parts = SelectedParts(&headers);
  if (!fGrid || parts.empty() || !SubObjectHasProperty(headers, property)) return 0;
  PropertyValue value;
  return GetPart(headers, parts.front(), property, &value) ? 1 : 0;
}

// The part counts from 1 and must exist, and fGrid must not be null; the callers see to both.
bool LayoutGridEditing::GetPart(bool header, int32_t part, int32_t property, PropertyValue* value) const {
  VGridFont font;
  if (header) fGrid->GetHeaderFont(part, font);
  else fGrid->GetColumnFont(part, font);
  switch (property) {
    case kPropObjectName:
      *value = PropertyValue::Text((header ? fHeaders : fColumns)[size_t(part - 1)].name);
      return true;
    case kPropVariableName: {
      if (header) return false;
      VStr<255> name;
      fGrid->GetColumnVariableNameShown(part, name);
      *value = PropertyValue::Text(Std(name));
      return true;
    }
    case kPropFont: {
      unsigned char name[256] = {};
      TbGetFontName(font.GetFontNumber(), name);
      *value = PropertyValue::Text(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
      return true;
    }
    case kPropFontSize: *value = PropertyValue::Number(font.GetSize()); return true;
    case kPropBold: *value = PropertyValue::Number(font.IsBold() ? 1 : 0); return true;
    case kPropItalic: *value = PropertyValue::Number(font.IsItalic() ? 1 : 0); return true;
    case kPropUnderline: *value = PropertyValue::Number(font.IsUnderline() ? 1 : 0); return true;
    default: return GetGridPartProperty(*fGrid, header, part, property, value);
  }
}

// Gives a value only when all the selected parts agree: sizes 12 and 12 give 12, while 12 and 9
// give an empty PropertyValue.
PropertyValue LayoutGridEditing::GetPartProperty(int32_t property) const {
  bool headers = false;
  const std::vector<int32_t> parts = SelectedParts(&headers);
  if (!fGrid || !SubObjectHasProperty(headers, property)) return PropertyValue();
  PropertyValue common;
  bool first = true;
  for (int32_t part : parts) {
    PropertyValue value;
    if (!GetPart(headers, part, property, &value)) return PropertyValue();
    if (!first && !(value == common)) return PropertyValue();
    common = value;
    first = false;
  }
  return common;
}

bool LayoutGridEditing::SetPart(bool header, int32_t part, int32_t property, const PropertyValue& value) {
  VGridFont font;
  // The mask names the one font setting that is being changed, so that the part's other font
  // settings stay as they are.
  int32_t mask = 0;
  const int32_t n = value.number;
  switch (property) {
    case kPropObjectName: {
      // A part's name is one no other part of the list box has.
      const std::string name = value.text.substr(0, kLongestLayoutName);
      if (name.empty()) return false;
      for (const auto* list : {&fColumns, &fHeaders})
        for (size_t i = 0; i < list->size(); ++i)
          if ((*list)[i].name == name && !(list == (header ? &fHeaders : &fColumns) && int32_t(i + 1) == part))
            return false;
      (header ? fHeaders : fColumns)[size_t(part - 1)].name = name;
      return true;
    }
    case kPropFont: {
      unsigned char pascal[256] = {};
      if (value.text.empty() || value.text.size() > 255) return false;
      pascal[0] = uint8_t(value.text.size());
      std::memcpy(pascal + 1, value.text.data(), value.text.size());
      int16_t number = 0;
      TbGetFontNumber(pascal, &number);
      unsigned char back[256] = {};
      TbGetFontName(number, back);
      // Only an installed font: the layer answers a number for any name.
      if (std::string(reinterpret_cast<const char*>(back + 1), back[0]) != value.text) return false;
      font.SetFontNumber(number);
      mask = VGridFont::kFontNumber;
      break;
    }
    case kPropFontSize:
      if (n < 1 || n > 255) return false;
      font.SetSize(int16_t(n));
      mask = VGridFont::kSize;
      break;
    // Only 1 turns a style on; any other number turns it off.
    case kPropBold: font.SetBold(n == 1); mask = VGridFont::kBold; break;
    case kPropItalic: font.SetItalic(n == 1); mask = VGridFont::kItalic; break;
    case kPropUnderline: font.SetUnderline(n == 1); mask = VGridFont::kUnderline; break;
    default: return SetGridPartProperty(*fGrid, header, part, property, value);
  }
  if (header) fGrid->SetHeaderFont(part, font, mask);
  else fGrid->SetColumnFont(part, font, mask);
  return true;
}

bool LayoutGridEditing::SetPartProperty(int32_t property, const PropertyValue& value) {
  bool headers = false;
  const std::vector<int32_t> parts = SelectedParts(&headers);
  if (!fGrid || value.IsNull() || !SubObjectHasProperty(headers, property)) return false;
  bool changed = false;
  // Parts that already have the value are passed over, and one that refuses it does not stop the
  // others. A name given to several parts therefore ends up on at most one of them.
  for (int32_t part : parts) {
    PropertyValue before;
    if (GetPart(headers, part, property, &before) && before == value) continue;
    if (SetPart(headers, part, property, value)) changed = true;
  }
  if (changed) MarkFormChanged(true);
  return changed;
}
