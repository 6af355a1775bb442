// StructureWindow: boxes are kept as the window's own records over the loaded descriptors; the box's
// place is the descriptor's, so moving a box is a change of its descriptor. Drawing goes through the
// window's update (its update handler in the design process), relations first, then the boxes in the
// drawing order, the current one last, then the selection.
#include "design/structure/StructureWindow.h"

#include <algorithm>
#include <cstring>

#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "design/structure/RelationLines.h"
#include "design/structure/StructureInteraction.h"
#include "design/structure/DesignCommands.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/TableNaming.h"
#include "design/structure/DesignEnvironment.h"
#include "language/callback/TableCreationSelector.h"
#include "language/core/ApplicationServices.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowTable.h"

namespace {

// Keeps, draws and hit-tests the boxes of the structure window, and makes new tables in it. All
// functions share the one view record that TheStructureView returns, and RebuildTableBoxes frees
// every box and makes new ones from the descriptors, so a TableBox pointer kept across a rebuild
// is dangling. Boxes hold structure coordinates; BoxRect subtracts the scroll origin, and both
// drawing and hit-testing go through it. Selecting and scrolling change the view and invalidate
// the window, and DrawStructure paints from that state. New tables are made by the server first,
// then loaded, boxed and selected.
constexpr int16_t kDocumentProc = 8;
constexpr int32_t kStructureWindowReference = -2;
constexpr int16_t kTypeNamesList = 21;
// Top, left, bottom, right: a box 200 high and 100 wide, put in place of one whose corner is out
// of range.
constexpr TbRect kResetBox{50, 50, 250, 150};
constexpr int16_t kExtentMargin = 30;
constexpr int16_t kNewBoxStepH = 30, kNewBoxStepV = 25;
constexpr int16_t kTemplateRectangle = 96;
constexpr uint8_t kOutline = 8;
constexpr uint8_t kBlack[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// The selection's marching outline: eight phases of one diagonal stripe.
constexpr uint8_t kAnts[8][8] = {
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1}, {0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1, 0xF0},
    {0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1, 0xF0, 0x78}, {0x1E, 0x0F, 0x87, 0xC3, 0xE1, 0xF0, 0x78, 0x3C},
    {0x0F, 0x87, 0xC3, 0xE1, 0xF0, 0x78, 0x3C, 0x1E}, {0x87, 0xC3, 0xE1, 0xF0, 0x78, 0x3C, 0x1E, 0x0F},
    {0xC3, 0xE1, 0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87}, {0xE1, 0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3}};
constexpr TbRGBColor kTitleFill{0xD4D4, 0xD0D0, 0xC8C8};
constexpr TbRGBColor kTitleText{0x4040, 0x4040, 0x4040};
constexpr TbRGBColor kBlackColour{0, 0, 0};
constexpr TbRGBColor kWhiteColour{0xFFFF, 0xFFFF, 0xFFFF};

// Item of list 21 for each field type.
int16_t TypeNameItem(uint8_t type) {
  switch (type) {
    case kFieldAlpha: return 1;
    case kFieldReal: return 2;
    case kFieldText: return 4;
    case kFieldPicture: return 5;
    case kFieldDate: return 3;
    case kFieldBoolean: return 17;
    case kFieldSubtable: return 6;
    case kFieldInteger: return 14;
    case kFieldLong: return 15;
    case kFieldTime: return 16;
    case kFieldLong8: return 18;
    case kFieldBlob: return 19;
    default: return 0;
  }
}

// Writes a length-prefixed string, so out needs 256 bytes. An alpha field gets its length appended
// to the type name: a name of 5 characters and length 80 give out[0] = 7. An unknown type leaves
// the string empty.
void TypeText(TbHandle descriptor, int16_t field, unsigned char* out) {
  out[0] = 0;
  const uint8_t type = FieldType(descriptor, field);
  if (const int16_t item = TypeNameItem(type)) GetIndexedString(out, kTypeNamesList, item);
  if (type == kFieldAlpha) {
    const std::string length = std::to_string(FieldWord(descriptor, field, kFieldEntryAlphaLength));
    // The length byte cannot count past 255, so only as many digits as still fit are appended.
    const size_t n = std::min<size_t>(length.size(), size_t(255 - out[0]));
    std::memcpy(out + 1 + out[0], length.data(), n);
    out[0] = uint8_t(out[0] + n);
  }
}

// The face tells the field's state: bold when indexed, italic when invisible. ComputeBoxSize
// measures with the same face that DrawFieldRow draws with, so a change here alters box widths
// too.
uint8_t FieldFace(TbHandle descriptor, int16_t field) {
  const uint16_t flags = FieldFlagsOf(descriptor, field);
  // The flags word has no such meaning for a subtable field, so the byte at 50 of its entry
  // decides instead, read only after the handle proves long enough to hold it.
  if (FieldType(descriptor, field) == kFieldSubtable)
    return *descriptor && TbGetHandleSize(descriptor) > kTableDescriptorHeadSize + kFieldEntrySize * (field - 1) + 50 &&
                   (*descriptor)[kTableDescriptorHeadSize + kFieldEntrySize * (field - 1) + 50]
               ? uint8_t(kTbItalic)
               : uint8_t(0);
  return uint8_t(((flags & kFlagIndexed) ? kTbBold : 0) | ((flags & kFlagInvisible) ? kTbItalic : 0));
}

void FieldName(TbHandle descriptor, int16_t field, unsigned char* name) { DescriptorFieldName(descriptor, field, name); }

TbRect Offset(TbRect r, int16_t dh, int16_t dv) {
  TbOffsetRect(&r, dh, dv);
  return r;
}

// A subtable's box has table 0 and so answers false here; Drawn climbs to the table that holds it.
bool TableInvisible(const TableBox& box) { return box.table >= 1 && TableEntryByte(box.table, kEntryInvisible) != 0; }

void UpdateHandler(TbWindowPtr window, int32_t) {
  if (window == TheStructureView().window) DrawStructure();
}

std::unique_ptr<TableBox> MakeBox(TbHandle descriptor, int16_t table, int16_t id, const unsigned char* name,
                                  TableBox* parent, int16_t parentField) {
  auto box = std::make_unique<TableBox>();
  box->descriptor = descriptor;
  box->table = table;
  box->id = id;
  box->parent = parent;
  box->parentField = parentField;
  std::memcpy(box->name, name, size_t(std::min<int>(name[0], 31)) + 1);
  return box;
}

// Makes the boxes depth first, each linked both ways: parent in the child, child in the parent's
// slot for field f. The pointers stay good while view.boxes grows because the vector moves its
// unique_ptrs, not the boxes themselves.
void AddSubtableBoxes(StructureView& view, TableBox* box, int depth) {
  const int16_t fields = DescriptorFieldCount(box->descriptor);
  // Done before the depth test, so even a box at the limit has one slot for each field. The count
  // is clamped because a negative one would become a huge size.
  box->subtables.assign(size_t(std::max<int16_t>(fields, 0)), nullptr);
  // Bounds the recursion if descriptors nest too deeply or in a circle. Tables start at 0, so at
  // most 17 levels of subtable boxes are made below one.
  if (depth > 16) return;
  for (int16_t f = 1; f <= fields; ++f) {
    if (FieldType(box->descriptor, f) != kFieldSubtable) continue;
    TbHandle sub = DescriptorSubtable(box->descriptor, f);
    if (!sub) continue;
    unsigned char name[32];
    FieldName(box->descriptor, f, name);
    view.boxes.push_back(MakeBox(sub, 0, DescriptorSubtableNumber(box->descriptor, f), name, box, f));
    TableBox* made = view.boxes.back().get();
    box->subtables[size_t(f - 1)] = made;
    AddSubtableBoxes(view, made, depth + 1);
  }
}

// Leaves the foreground black, so a caller that wants another colour for its text must set it
// after this call, as DrawTableBox does.
void FillRect(const TbRect& r, const TbRGBColor& c) {
  TbRGBForeColor(&c);
  TbPaintRect(&r);
  TbRGBForeColor(&kBlackColour);
}

// A selected relation is outlined by its own lines, the rest by a 2-pixel frame just outside the
// box or row. A selected field that is scrolled out of its list gets the frame round the title,
// since FieldRowRect answers the title band for it.
void DrawSelection() {
  StructureView& view = TheStructureView();
  const uint8_t* pattern = kAnts[view.phase & 7];
  if (view.selection == SelectionKind::kRelation) return HiliteSelectedRelation(pattern);
  if (!view.current || view.selection == SelectionKind::kNone) return;
  TbRect r = view.selection == SelectionKind::kField ? FieldRowRect(*view.current, view.currentField) : BoxRect(*view.current);
  TbInsetRect(&r, -2, -2);
  TbPenSize(2, 2);
  TbPenPat(pattern);
  TbFrameRect(&r);
  TbPenNormal();
}

// The drawing order of each user ('fbo_', minus the user's number): the count, the current table's
// place, the hide-invisible and show-all flags, then the table numbers, the last drawn in front.
constexpr TbTypeCode kTableOrderType = TbFourCC("fbo_");
// Counted in 16-bit words, not bytes.
constexpr int32_t kTableOrderHead = 4;

int16_t TableOrderId() { return int16_t(-Installed<ApplicationServices>().currentUserId()); }

// With nothing stored the order stays empty and hideInvisible keeps its value; RebuildTableBoxes
// then adds the tables that are not listed, so it must run after this.
void ReadTableOrder() {
  StructureView& view = TheStructureView();
  view.order.clear();
  TbHandle stored = GetPseudoResource(kTableOrderType, TableOrderId(), false);
  if (!stored || !*stored) return;
  const int32_t words = TbGetHandleSize(stored) / 2;
  std::vector<int16_t> w(size_t(std::max(words, 0)));
  if (words > 0) std::memcpy(w.data(), *stored, size_t(words) * 2);
  if (words < kTableOrderHead) return;
  view.hideInvisible = w[2] != 0;
  // The stored count is not taken at its word: a record of 14 bytes is 7 words, so at most 3 table
  // numbers are read even if the count says 10.
  const int32_t count = std::clamp<int32_t>(w[0], 0, words - kTableOrderHead);
  for (int32_t i = 0; i < count; ++i) view.order.push_back(w[size_t(kTableOrderHead + i)]);
}

// With order 3, 1, 2, table 2 current and nothing hidden, the words are 3, 2, 0, 0, 3, 1, 2: 14
// bytes. A current subtable has table 0, is not found in the order and is written as place 0. An
// empty order writes nothing and leaves the stored record as it was.
void WriteTableOrder() {
  StructureView& view = TheStructureView();
  if (view.order.empty()) return;
  const auto current = view.current ? std::find(view.order.begin(), view.order.end(), view.current->table) : view.order.end();
  std::vector<int16_t> w = {int16_t(view.order.size()),
                            int16_t(current == view.order.end() ? 0 : current - view.order.begin()),
                            int16_t(view.hideInvisible ? 1 : 0), 0};
  w.insert(w.end(), view.order.begin(), view.order.end());
  const int32_t bytes = int32_t(w.size() * 2);
  if (TbHandle stored = GetPseudoResource(kTableOrderType, TableOrderId(), false)) {
    TbSetHandleSize(stored, bytes);
    // A resize can fail for lack of memory; copying then would run past the end of the block.
    if (TbGetHandleSize(stored) != bytes) return;
    std::memcpy(*stored, w.data(), size_t(bytes));
    ChangedPseudoResource(stored);
    return;
  }
  TbHandle made = TbNewHandle(bytes);
  if (!made) return;
  std::memcpy(*made, w.data(), size_t(bytes));
  // The handle is disposed only when the add fails; once added it belongs to the resource file and
  // must not be freed here.
  if (!AddPseudoResource(made, kTableOrderType, TableOrderId())) TbDisposeHandle(made);
}

// The invisible mark exists for tables only, so a subtable's box is shown or hidden with the
// outermost table above it.
bool Drawn(const TableBox& box) {
  const StructureView& view = TheStructureView();
  const TableBox* top = &box;
  while (top->parent) top = top->parent;
  return !(view.hideInvisible && TableInvisible(*top));
}

}  // namespace

StructureView& TheStructureView() { return CurrentStructureState().view; }

// In the window's own coordinates, without the strips of the two scroll bars at the right and
// bottom. Empty when no window is open.
TbRect ContentRect() {
  const StructureView& view = TheStructureView();
  if (!view.window) return TbRect{0, 0, 0, 0};
  TbRect r = view.window->port.portRect;
  r.right = int16_t(r.right - kScrollBarWidth);
  r.bottom = int16_t(r.bottom - kScrollBarWidth);
  return r;
}

// Call this whenever tables, fields or names change. Scroll positions are carried over by
// descriptor handle and the current table by number, as the boxes themselves are destroyed. A
// current subtable is not found again and the selection is dropped; so is a selected relation,
// whose box pointer is cleared.
void RebuildTableBoxes() {
  StructureView& view = TheStructureView();
  std::vector<std::pair<TbHandle, int16_t>> rows;
  for (const auto& b : view.boxes) rows.emplace_back(b->descriptor, b->firstRow);
  const int16_t currentTable = view.current && view.current->table ? view.current->table : 0;
  view.boxes.clear();
  view.current = nullptr;
  view.relationBox = nullptr;
  // Must come before the loop over the boxes: ComputeBoxSize takes its row height, title height
  // and type column from these metrics.
  view.metrics = MeasureStructure();
  const int16_t tables = DescriptorTableCount();
  for (int16_t t = 1; t <= tables; ++t) {
    TbHandle d = GetTableDescriptor(t);
    // A table whose descriptor is not loaded gets no box, though its number stays in the order;
    // code that walks the order must therefore expect BoxOfTable to answer null.
    if (!d) continue;
    unsigned char name[32] = {};
    TableNameOf(t, name);
    view.boxes.push_back(MakeBox(d, t, TableEntryWord(t, kEntryDescriptorId), name, nullptr, 0));
    AddSubtableBoxes(view, view.boxes.back().get(), 0);
  }
  // view.boxes is flat and holds the subtables too, so sizing need not recurse. The old first row
  // is put back before sizing, which resets it if the fields no longer reach that far.
  for (auto& b : view.boxes) {
    for (const auto& [d, first] : rows)
      if (d == b->descriptor) b->firstRow = first;
    ComputeBoxSize(*b, false);
  }
  // Numbers outside the structure go, then missing tables are added at the front of the drawing.
  // With 3 tables, the order 5, 2 becomes 2 and then 2, 1, 3.
  view.order.erase(std::remove_if(view.order.begin(), view.order.end(), [&](int16_t t) { return t < 1 || t > tables; }),
                   view.order.end());
  for (int16_t t = 1; t <= tables; ++t)
    if (std::find(view.order.begin(), view.order.end(), t) == view.order.end()) view.order.push_back(t);
  if (currentTable) view.current = BoxOfTable(currentTable);
  if (!view.current) {
    view.selection = SelectionKind::kNone;
    view.currentField = 0;
  } else if (view.selection == SelectionKind::kRelation) {
    view.selection = SelectionKind::kNone;
  }
}

// A window already open is only brought forward; bounds and title are then ignored. False means
// that no window could be made.
bool OpenStructureWindow(const TbRect& bounds, const unsigned char* title) {
  StructureView& view = TheStructureView();
  if (view.window && TbIsWindow(view.window)) {
    TbShowWindow(view.window);
    TbSelectWindow(view.window);
    return true;
  }
  view.window = NewProcessWindow(bounds, true, title, true, kDocumentProc, kTbInFrontOfAll, true,
                                 kStructureWindowReference);
  if (!view.window) return false;
  RegisterWindowKind(view.window, kStructureWindowKind);
  SetWindowHandlerPair(view.window, UpdateHandler, 0, nullptr, nullptr);
  ReadTableOrder();
  // The window's transient mark of every field is cleared when it opens.
  const int16_t tables = DescriptorTableCount();
  // Subtable fields are passed over because their word at that place is not a flags word, and
  // clearing a bit there would damage the entry.
  for (int16_t t = 1; t <= tables; ++t)
    if (TbHandle d = GetTableDescriptor(t))
      for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f)
        if (FieldType(d, f) != kFieldSubtable) SetFieldFlags(d, f, uint16_t(FieldFlagsOf(d, f) & ~kFlagWindowMark));
  RebuildTableBoxes();
  ClearSelection();
  InvalidateStructure();
  return true;
}

// The order of steps matters: dialogs may hold boxes, so they close first, and WriteTableOrder
// reads the current box, so it runs before the boxes are freed. Afterwards every pointer into the
// boxes is cleared.
void CloseStructureWindow() {
  StructureView& view = TheStructureView();
  ClosePropertyDialogs();
  if (view.window) WriteTableOrder();
  if (view.window && TbIsWindow(view.window)) {
    TbHideWindow(view.window);
    TbDisposeWindow(view.window);
  }
  view.window = nullptr;
  view.boxes.clear();
  view.current = nullptr;
  view.relationBox = nullptr;
  view.selection = SelectionKind::kNone;
}

// From structure to window coordinates: a box at left 130 with originH 100 is drawn at 30.
TbRect BoxRect(const TableBox& box) {
  const StructureView& view = TheStructureView();
  return Offset(DescriptorBox(box.descriptor), int16_t(-view.originH), int16_t(-view.originV));
}

// Fits the box to whole rows and to its widest text, then writes the result into the descriptor
// without calling MarkDescriptorChanged; a caller that wants the size kept on the server must do
// so. The top left corner stays unless it is out of range.
void ComputeBoxSize(TableBox& box, bool recursive) {
  const StructureMetrics& m = TheStructureView().metrics;
  TbRect r = DescriptorBox(box.descriptor);
  if (r.left < 0 || r.top < 0 || r.left > kMostScroll || r.top > kMostScroll) r = kResetBox;
  // At least 1, as the next line divides by it.
  const int16_t rowHeight = std::max<int16_t>(m.rowHeight, 1);
  // With title 16 and rows of 12, a height of 205 gives (205 - 30) / 12 = 14 rows, and the height
  // becomes 16 + 16 + 168 = 200. Sizing again yields 14 rows and 200 once more, so repeated
  // rebuilds do not shrink the box.
  box.visibleRows = int16_t(std::max(0, (r.bottom - r.top - m.titleHeight - 14) / rowHeight));
  r.bottom = int16_t(r.top + m.titleHeight + 16 + box.visibleRows * rowHeight);
  const int16_t fields = DescriptorFieldCount(box.descriptor);
  // After fields are gone the list could start past its end: with 5 fields a first row of 5 is
  // reset to 0, while 4 still shows the last field.
  if (box.firstRow > std::max(0, fields - 1)) box.firstRow = 0;
  int16_t nameWidth = std::max<int16_t>(StructureNameWidth(box.name, 0), 40);
  if (nameWidth >= 30) nameWidth = int16_t(nameWidth + 10);
  int16_t width = nameWidth;
  // Room on both sides of the title for the scroll arrows that DrawTableBox draws under the same
  // condition.
  if (box.firstRow != 0 || fields > box.visibleRows) width = int16_t(width + 2 * 12 + 10);
  // Fields out of sight count too, so a long name is not cut when the list scrolls to it. A name
  // 80 wide with a type column of 50 asks 150, and the box is then 160 wide.
  for (int16_t f = 1; f <= fields; ++f) {
    unsigned char name[32];
    FieldName(box.descriptor, f, name);
    width = std::max<int16_t>(width, int16_t(StructureNameWidth(name, FieldFace(box.descriptor, f)) + m.typeColumn + 20));
  }
  r.right = int16_t(r.left + width + 10);
  SetDescriptorBox(box.descriptor, r);
  if (recursive)
    for (TableBox* sub : box.subtables)
      if (sub) ComputeBoxSize(*sub, true);
}

// Window coordinates. With the box at top 100, title 16, rows of 12 and first row 2, field 4 is
// row 1 and spans 128 to 140. Field 0 and any field outside the visible rows answer the title
// band, so a caller cannot tell from the result that a row is hidden.
TbRect FieldRowRect(const TableBox& box, int16_t field) {
  const StructureMetrics& m = TheStructureView().metrics;
  const TbRect r = BoxRect(box);
  const int16_t row = int16_t(field - 1 - box.firstRow);
  if (field < 1 || row < 0 || row >= box.visibleRows)
    return TbRect{r.top, r.left, int16_t(r.top + m.titleHeight), r.right};
  const int16_t top = int16_t(r.top + m.titleHeight + row * m.rowHeight);
  return TbRect{top, r.left, int16_t(top + m.rowHeight), r.right};
}

// The reverse of FieldRowRect: with the same box, v = 130 gives (130 - 116) / 12 = 1, so field 1 +
// 2 + 1 = 4. Only the vertical place is tested; the point must already be known to lie in this
// box. The title and the blank below the last field answer 0.
int16_t FieldAt(const TableBox& box, TbPoint p) {
  const StructureMetrics& m = TheStructureView().metrics;
  const TbRect r = BoxRect(box);
  const int16_t listTop = int16_t(r.top + m.titleHeight);
  // Tested before dividing, since a point slightly above the list would otherwise round towards
  // zero and count as the first row.
  if (p.v < listTop || m.rowHeight <= 0) return 0;
  const int16_t row = int16_t((p.v - listTop) / m.rowHeight);
  if (row >= box.visibleRows) return 0;
  const int16_t field = int16_t(row + box.firstRow + 1);
  return field <= DescriptorFieldCount(box.descriptor) ? field : 0;
}

namespace {

// Subtables are asked before the box that holds them because they are drawn after it and may lie
// over it, or wholly outside it.
TableBox* HitBox(TableBox* box, TbPoint p) {
  for (TableBox* sub : box->subtables)
    if (sub)
      if (TableBox* hit = HitBox(sub, p)) return hit;
  const TbRect r = BoxRect(*box);
  return TbPtInRect(p, &r) ? box : nullptr;
}

}  // namespace

// Walks the drawing order backwards so that the box in front wins where boxes overlap. Tables
// hidden from drawing cannot be hit.
TableBox* TableAt(TbPoint point) {
  StructureView& view = TheStructureView();
  for (auto it = view.order.rbegin(); it != view.order.rend(); ++it) {
    TableBox* box = BoxOfTable(*it);
    if (!box || !Drawn(*box)) continue;
    if (TableBox* hit = HitBox(box, point)) return hit;
  }
  return nullptr;
}

// Pass 1 or more: all subtable boxes carry table 0, so 0 would find the first of them.
TableBox* BoxOfTable(int16_t table) {
  for (const auto& b : TheStructureView().boxes)
    if (b->table == table) return b.get();
  return nullptr;
}

// In structure coordinates and over all boxes, hidden ones included. The first box replaces the
// starting rectangle, so the union does not reach back to 0, 0 by itself. Without boxes only the
// margin remains: 30 by 30.
TbRect StructureExtent() {
  TbRect all{0, 0, 0, 0};
  bool first = true;
  for (const auto& b : TheStructureView().boxes) {
    const TbRect r = DescriptorBox(b->descriptor);
    if (first) all = r;
    all = TbRect{std::min(all.top, r.top), std::min(all.left, r.left), std::max(all.bottom, r.bottom),
                 std::max(all.right, r.right)};
    first = false;
  }
  all.bottom = int16_t(all.bottom + kExtentMargin);
  all.right = int16_t(all.right + kExtentMargin);
  return all;
}

// The port and clip must be set, and the field must be among the visible rows, or the row is
// painted over the title. One pixel is left at each side for the box's frame.
void DrawFieldRow(const TableBox& box, int16_t field) {
  const StructureView& view = TheStructureView();
  const StructureMetrics& m = view.metrics;
  const TbRect row = FieldRowRect(box, field);
  TbRect inner{row.top, int16_t(row.left + 1), row.bottom, int16_t(row.right - 1)};
  TbEraseRect(&inner);
  const int16_t colour = FieldWord(box.descriptor, field, kFieldEntryColour);
  // The field's colour only decides whether the row is filled; any value but 0 gives the same
  // tint, and only while the head's option is on.
  if (colour && StructureHeadByte(kHeadColourFills)) FillRect(inner, TbRGBColor{0xFFFF, 0xEEEE, 0xCCCC});
  unsigned char name[32], type[256];
  FieldName(box.descriptor, field, name);
  TypeText(box.descriptor, field, type);
  const int16_t baseline = int16_t(row.top + m.textDrop + m.ascent);
  UseStructureFont(FieldFace(box.descriptor, field));
  TbMoveTo(int16_t(row.left + 4), baseline);
  TbDrawString(name);
  // The type is drawn plain whatever the field's face, and the font is set before its width is
  // measured, or the right alignment would be off.
  UseStructureFont(0);
  TbMoveTo(int16_t(row.right - 4 - TbStringWidth(type)), baseline);
  TbDrawString(type);
}

void DrawTableBox(const TableBox& box) {
  const StructureMetrics& m = TheStructureView().metrics;
  const TbRect r = BoxRect(box);
  const TbRect shadow{int16_t(r.top + 1), int16_t(r.left + 1), int16_t(r.bottom + 1), int16_t(r.right + 1)};
  // This frame, one pixel down and right, is mostly wiped by the erase that follows; what stays is
  // the shadow line along the right and bottom edges.
  TbFrameRect(&shadow);
  TbEraseRect(&r);
  const TbRect title{r.top, r.left, int16_t(r.top + m.titleHeight), r.right};
  FillRect(title, kTitleFill);
  TbRGBForeColor(&kTitleText);
  // Set before TbStringWidth, which measures in the port's current font, so that the name is
  // centred in the face it is drawn in.
  UseStructureFont(TableInvisible(box) ? kOutline : uint8_t(kTbBold));
  const int16_t w = TbStringWidth(box.name);
  TbMoveTo(int16_t(r.left + (r.right - r.left - w) / 2), int16_t(r.top + 2 + m.ascent));
  TbDrawString(box.name);
  TbRGBForeColor(&kBlackColour);
  const int16_t fields = DescriptorFieldCount(box.descriptor);
  // The scroll arrows of the list, when it scrolls.
  if (box.firstRow != 0 || fields > box.visibleRows) {
    const int16_t mid = int16_t(r.top + m.titleHeight / 2);
    // Four lines of shrinking width make each arrow: the left one narrows upwards, the right one
    // downwards.
    for (int16_t i = 0; i < 4; ++i) {
      TbMoveTo(int16_t(r.left + 4 + i), int16_t(mid + 2 - i));
      TbLineTo(int16_t(r.left + 10 - i), int16_t(mid + 2 - i));
      TbMoveTo(int16_t(r.right - 10 + i), int16_t(mid - 2 + i));
      TbLineTo(int16_t(r.right - 4 - i), int16_t(mid - 2 + i));
    }
  }
  for (int16_t row = 0; row < box.visibleRows; ++row) {
    const int16_t field = int16_t(box.firstRow + row + 1);
    if (field <= fields) DrawFieldRow(box, field);
  }
  // Framed last, because the title's fill covers the edge pixels.
  TbFrameRect(&r);
  TbMoveTo(r.left, int16_t(title.bottom - 1));
  TbLineTo(int16_t(r.right - 1), int16_t(title.bottom - 1));
}

// Runs both from the window's update handler and by a direct call. The whole port is erased, but
// everything after that is clipped to the content, so no box runs into the scroll bars. The
// caller's port is put back at the end.
void DrawStructure() {
  StructureView& view = TheStructureView();
  if (!view.window) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&view.window->port);
  const WindowEntry* entry = FindEntry(view.window);
  // In an update that is already open a second begin and end pair would nest, so this function
  // opens and closes one only when none is under way.
  const bool opened = entry && entry->updateNesting > 0;
  if (!opened) BeginWindowUpdate(view.window);
  const TbRect content = ContentRect();
  TbClipRect(&view.window->port.portRect);
  TbRGBBackColor(&kWhiteColour);
  TbEraseRect(&view.window->port.portRect);
  TbClipRect(&content);
  DrawAllRelations(content);
  TbPenNormal();
  auto drawTree = [&](const TableBox& box, auto&& self) -> void {
    // A box out of sight costs nothing: with hundreds of tables most of them are.
    TbRect seen{};
    // The 2 extra pixels take in the shadow. Subtables are visited even when this box is out of
    // sight, as each has its own place.
    const TbRect r = BoxRect(box), reach{r.top, r.left, int16_t(r.bottom + 2), int16_t(r.right + 2)};
    if (TbSectRect(&reach, &content, &seen)) DrawTableBox(box);
    for (TableBox* sub : box.subtables)
      if (sub) self(*sub, self);
  };
  for (int16_t t : view.order) {
    const TableBox* box = BoxOfTable(t);
    if (box && box != view.current && Drawn(*box)) drawTree(*box, drawTree);
  }
  // A current subtable brings its whole table to the front: that tree was already drawn in the
  // order and is drawn again here, over the others.
  if (view.current) {
    const TableBox* top = view.current;
    while (top->parent) top = top->parent;
    if (Drawn(*top)) drawTree(*top, drawTree);
  }
  DrawSelection();
  TbClipRect(&view.window->port.portRect);
  if (!opened) EndWindowUpdate(view.window);
  TbSetPort(saved);
}

void InvalidateStructure() {
  StructureView& view = TheStructureView();
  if (view.window) InvalidateWindowRect(view.window, &view.window->port.portRect);
}

// Also brings the outermost table to the end of the drawing order, which WriteTableOrder stores
// when the window closes. Null leaves the order alone and clears the current box.
void SelectTable(TableBox* box) {
  StructureView& view = TheStructureView();
  view.current = box;
  view.currentField = 0;
  view.selection = box ? SelectionKind::kTable : SelectionKind::kNone;
  if (box) {
    const TableBox* top = box;
    while (top->parent) top = top->parent;
    view.order.erase(std::remove(view.order.begin(), view.order.end(), top->table), view.order.end());
    view.order.push_back(top->table);
  }
  InvalidateStructure();
}

void SelectField(TableBox* box, int16_t field) {
  // Must come first: SelectTable sets the field to 0 and the selection to the table, which the
  // lines below then overwrite.
  SelectTable(box);
  StructureView& view = TheStructureView();
  view.currentField = field;
  view.selection = field ? SelectionKind::kField : SelectionKind::kTable;
}

// The current box is left as it is, so it is still drawn in front while the relation has the
// outline.
void SelectRelation(TableBox* box, int16_t field) {
  StructureView& view = TheStructureView();
  view.relationBox = box;
  view.relationField = field;
  view.selection = SelectionKind::kRelation;
  InvalidateStructure();
}

// view.current survives, so the table stays in front without an outline.
void ClearSelection() {
  StructureView& view = TheStructureView();
  view.selection = SelectionKind::kNone;
  view.currentField = 0;
  view.relationBox = nullptr;
  InvalidateStructure();
}

void ScrollStructureBy(int16_t dh, int16_t dv) {
  StructureView& view = TheStructureView();
  const TbRect extent = StructureExtent();
  // The sum is formed in a wider type and clamped before it is narrowed, so it cannot wrap. An
  // origin of 20 scrolled by -50 stops at 0.
  view.originH = int16_t(std::clamp<int32_t>(view.originH + dh, 0, extent.right + kMostScroll));
  view.originV = int16_t(std::clamp<int32_t>(view.originV + dv, 0, extent.bottom + kMostScroll));
  InvalidateStructure();
}

// Puts the middle of the box in the middle of the content: a box from 300 to 500 in a content 600
// wide gives 400 - 300 = 100. Boxes near the top or left edge cannot be centred, as the origin
// stops at 0.
void ScrollToTable(const TableBox& box) {
  StructureView& view = TheStructureView();
  const TbRect r = DescriptorBox(box.descriptor), content = ContentRect();
  const int32_t h = (r.left + r.right) / 2 - (content.right - content.left) / 2;
  const int32_t v = (r.top + r.bottom) / 2 - (content.bottom - content.top) / 2;
  view.originH = int16_t(std::max<int32_t>(0, h));
  view.originV = int16_t(std::max<int32_t>(0, v));
  InvalidateStructure();
}

// The server makes the table and chooses its number; the client loads it afterwards. Without a
// point the box goes 30 right and 25 down from the last new one, so successive tables do not cover
// each other. Returns 0 when the structure is full or the request fails.
int16_t NewTable(const TbPoint* at, const unsigned char* name) {
  StructureView& view = TheStructureView();
  const int16_t old = DescriptorTableCount();
  if (old >= kMostTables) return 0;
  TbPoint place = at ? *at : TbPoint{int16_t(view.lastNewBox.v + kNewBoxStepV), int16_t(view.lastNewBox.h + kNewBoxStepH)};
  view.lastNewBox = place;
  // Top, left, bottom, right. With a font height of 12 the box is 2 + 108 = 110 high; its width is
  // made again by ComputeBoxSize.
  const int16_t box[4] = {int16_t(place.v + 20), int16_t(place.h + 30),
                          int16_t(place.v + 22 + 9 * std::max<int16_t>(view.metrics.fontHeight, 1)), int16_t(place.h + 90)};
  TbHandle reply = ClientSendServerRequest(kRequestCreateTableAt, box, sizeof box, kTemplateRectangle, 0);
  int16_t table = 0;
  if (reply && TbGetHandleSize(reply) >= 2) std::memcpy(&table, *reply, 2);
  if (reply) TbDisposeHandle(reply);
  if (LastRequestError() != 0 || table < 1) return 0;
  // The new descriptor must be loaded before anything below can look it up, and the arrays are
  // extended from the count taken before the request.
  LoadTablesMadeByThisClient();
  ExtendTableArrays(old);
  BumpStructureCounter();
  if (TbHandle descriptor = TableDescriptor(table)) TellListsOfTable(descriptor, true);
  // Renamed before the rebuild, because boxes copy their names from the table names when they are
  // made.
  if (name && name[0]) RenameTable(table, name);
  RebuildTableBoxes();
  view.order.erase(std::remove(view.order.begin(), view.order.end(), table), view.order.end());
  view.order.push_back(table);
  SelectTable(BoxOfTable(table));
  return table;
}

bool StructureEditorMakesImportTables() { return RunningInDesignProcess() && TheStructureView().window != nullptr; }

// A result of 0 with *error also 0 means that no table was made for a reason other than a reported
// error, such as the limit on tables.
int16_t NewTableWithFields(const uint8_t* descriptions, int16_t count, const unsigned char* name, int16_t* error) {
  StructureView& view = TheStructureView();
  *error = 0;
  if (DescriptorTableCount() >= kMostTables) return 0;
  int16_t table = 0;
  if ((*error = CreateTableOnServer(descriptions, count, name, &table)) != 0 || table < 1) return 0;
  // The box where the window puts its next table, as tall as the fields ask.
  const TbPoint place{int16_t(view.lastNewBox.v + kNewBoxStepV), int16_t(view.lastNewBox.h + kNewBoxStepH)};
  view.lastNewBox = place;
  if (TbHandle descriptor = TableDescriptor(table)) {
    const TbRect made = DescriptorBox(descriptor);
    const int16_t height = std::max<int16_t>(int16_t(made.bottom - made.top), int16_t(2 + 9 * std::max<int16_t>(view.metrics.fontHeight, 1)));
    // The box is changed only under the descriptor's lock, and marked changed before the lock is
    // given back. If the lock is refused the table keeps the place it was made with and is still
    // returned.
    if (LockTableDescriptor(descriptor)) {
      SetDescriptorBox(descriptor, TbRect{int16_t(place.v + 20), int16_t(place.h + 30), int16_t(place.v + 20 + height),
                                          int16_t(place.h + 90)});
      MarkDescriptorChanged(descriptor);
      UnlockTableDescriptor(descriptor);
    }
    TellListsOfTable(descriptor, true);
  }
  BumpStructureCounter();
  // After the new place is written, since the rebuild sizes each box from its descriptor; before
  // BoxOfTable, which finds the table only once its box exists.
  RebuildTableBoxes();
  view.order.erase(std::remove(view.order.begin(), view.order.end(), table), view.order.end());
  view.order.push_back(table);
  if (TableBox* box = BoxOfTable(table)) {
    SelectTable(box);
    ScrollToTable(*box);
  }
  InvalidateStructure();
  return table;
}
