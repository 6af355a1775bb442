/*
 * Shows a process's call chain as a tree with the innermost call on top and, under each call that
 * has a frame, rows $0, $1 and so on with their values. Each row carries its chain index and
 * parameter number packed in its user value, and clicks, drags and edits unpack them to get back
 * to the chain. Fill builds the rows and notes the chain's change counter; while that still
 * matches, the indices are good and values are just read again. Once it differs, a refresh blanks
 * the values and nothing can be retyped until the next Fill.
 */
#include "services/debugger/AStackView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "language/core/CodeDescriptors.h"
#include "language/core/MethodCode.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbUserSettings.h"
#include "services/debugger/ADebugWindow.h"
#include "services/debugger/AStack.h"
#include "services/debugger/AWatchItems.h"
#include "services/debugger/AWatchView.h"
#include "toolbox/dialogs/AEventHandler.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

// The drawn tree with pictures, two columns, selection by click and a title row.
constexpr int32_t kStackTreeKind = 2;
constexpr uint32_t kStackTreeStyle = 75;
constexpr int16_t kTitlesList = 852, kCallChainTitle = 23;
constexpr int16_t kBoxSide = 16;
constexpr size_t kTextLimit = 255;

std::string NameOf(const AStackDesc* entry) {
  unsigned char name[256] = {0};
  if (entry && entry->code) entry->code->GetName(name, int16_t(kTextLimit), true);
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

}  // namespace

AStackView::AStackView(AStack* stack) : ATreeListView(&AStackView::Notice, kStackTreeKind, kStackTreeStyle, true), fStack(stack) {}

AStackView::~AStackView() {
  // A notice sent while the base class is torn down would reach Notice with this view's own part
  // already gone.
  if (ATreeView* tree = GetTreeView()) tree->notify = nullptr;
}

bool AStackView::InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) {
  if (!ATreeListView::InitFromAttributes(title, attributes)) return false;
  Fill();
  return true;
}

void AStackView::GetColumnTitles(unsigned char* first, unsigned char* second, int16_t room) {
  unsigned char text[256] = {0};
  GetIndexedString(text, kTitlesList, kCallChainTitle);
  // The title is cut to the room: 12 characters with room for 8 give 8, and a negative room gives
  // an empty title.
  const uint8_t n = uint8_t(std::min<int>(text[0], std::max<int16_t>(room, 0)));
  first[0] = n;
  std::memcpy(first + 1, text + 1, n);
  second[0] = 0;
}

bool AStackView::Notice(ATreeViewNotice* block, ATreeView* tree, int16_t code, ATreeViewNotice*) {
  auto* view = static_cast<AStackView*>(GetTreeOwner(tree));
  if (!view) return false;
  switch (code) {
    case kTreeWillEditFirst: return true;  // a call's or parameter's name is never typed over
    // True refuses the edit, hence the negation.
    case kTreeWillEditSecond: return !view->MayRetype(block->item);
    case kTreeDividerMoved:
      view->InvalidateTitles();
      return true;
    default: return false;
  }
}

// The high 16 bits hold the entry and the low 16 the parameter plus one, so that -1, the call's
// own row, fits: 0x00020000 is call 2 itself and 0x00020003 its parameter 2. On false the outputs
// are untouched.
bool AStackView::RowOf(int32_t item, int32_t* entry, int16_t* parameter) const {
  ATreeView* tree = GetTreeView();
  ATreeViewItemInfo info;
  if (!tree || item < 0 || !tree->GetItemInfo(item, &info)) return false;
  *entry = int32_t(uint32_t(info.userValue) >> 16);
  *parameter = int16_t(int32_t(info.userValue & 0xFFFF) - 1);
  return true;
}

std::string AStackView::ValueText(int32_t entry, int16_t parameter) const {
  const AStackDesc* e = fStack ? fStack->Entry(entry) : nullptr;
  if (!e || !e->frame || parameter < 0) return {};
  std::string value;
  AWatchParameter watched(parameter);
  if (!watched.GetValueText(fStack, e->frame, &value)) value.clear();
  return value.substr(0, kTextLimit);
}

void AStackView::Fill() {
  ATreeView* tree = GetTreeView();
  if (!tree) return;
  tree->LockUpdates(false);
  tree->DeleteItem(-1);
  // Item numbers from before the delete no longer name the same rows, so a new click must not pair
  // with one on the old rows.
  fLastClickItem = -1;
  if (fStack) {
    fChanges = fStack->ChangeCounter();
    int32_t after = -1;
    // Each call goes in after the one before, so walking from the last entry puts the innermost on
    // top. The row still carries its index in the chain, not its place in the tree.
    for (int32_t i = fStack->Count() - 1; i >= 0; --i) {
      const AStackDesc* e = fStack->Entry(i);
      const std::string name = NameOf(e);
      ATreeViewItemInfo info;
      info.text = reinterpret_cast<const unsigned char*>(name.data());
      info.textLength = int16_t(name.size());
      info.flags = kTreeInfoNoSecondValue | kTreeInfoChildrenLater;
      info.userValue = RowIdentifier(i, -1);
      // The picture of the kind of code the call runs.
      if (e && e->code) info.image = info.selectedImage = e->code->GetStreamTag();
      const int32_t call = tree->InsertItem(-1, after, info);
      if (call == -1) break;
      after = call;
      if (!e->frame) continue;
      // Parameter 0 is the method's result: a method without parameters still shows it.
      int32_t previous = -1;
      // A count of 3 gives $0 to $3 and a negative one just $0; rows stop at $254.
      for (int16_t p = 0; p <= std::clamp<int16_t>(e->frame->paramCount, 0, 254); ++p) {
        const std::string text = "$" + std::to_string(p);
        const std::string value = ValueText(i, p);
        ATreeViewItemInfo child;
        child.text = reinterpret_cast<const unsigned char*>(text.data());
        child.textLength = int16_t(text.size());
        child.secondText = reinterpret_cast<const unsigned char*>(value.data());
        child.secondTextLength = int16_t(value.size());
        child.userValue = RowIdentifier(i, p);
        const int32_t inserted = tree->InsertItem(call, previous, child);
        if (inserted != -1) previous = inserted;
      }
      tree->Expand(call, kTreeExpand);
    }
  }
  tree->LockUpdates(true);
  Invalidate();
}

bool AStackView::RefillIfChanged() {
  if (fStack && fStack->ChangeCounter() == fChanges) {
    // The same calls at another stop: their values may have moved.
    RefreshValues();
    Invalidate();
    return false;
  }
  // The rows are built anew, so after a true answer item numbers held from before are void.
  Fill();
  return true;
}

void AStackView::ClearRows() {
  ATreeView* tree = GetTreeView();
  if (!tree) return;
  tree->DeleteItem(-1);
  Invalidate();
}

void AStackView::RefreshValues() {
  ATreeView* tree = GetTreeView();
  // The values are read only by the stopped process itself, whose locals and frames they are.
  if (!tree || !fStack || CurrentStack() != fStack) return;
  // CurrentStack has just made the held entries, so the counter includes them. If the chain has
  // moved since Fill, an index may name another call, and the value is blanked instead of read
  // from the wrong one.
  const bool current = fStack->ChangeCounter() == fChanges;
  for (int32_t r = tree->GetNextItem(-1, kTreeNextInOrder); r != -1; r = tree->GetNextItem(r, kTreeNextInOrder)) {
    int32_t entry = 0;
    int16_t parameter = -1;
    ATreeViewItemInfo info;
    if (!RowOf(r, &entry, &parameter) || parameter < 0 || !tree->GetItemInfo(r, &info)) continue;
    const std::string value = current ? ValueText(entry, parameter) : std::string();
    const std::string shown(reinterpret_cast<const char*>(info.secondText), size_t(std::max<int16_t>(0, info.secondTextLength)));
    if (value == shown) continue;
    info.secondText = reinterpret_cast<const unsigned char*>(value.data());
    info.secondTextLength = int16_t(value.size());
    info.text = nullptr;  // the name stays
    tree->SetItemInfo(r, info);
  }
}

void AStackView::DrawContent() {
  // Values are read at each draw, so an Invalidate is enough to show a stored one.
  RefreshValues();
  ATreeListView::DrawContent();
}

void AStackView::Click(TbPoint point, uint16_t modifiers, bool mouseUp) {
  ATreeView* tree = GetTreeView();
  if (mouseUp || !tree) return;
  if (modifiers & kTbControlKey) {
    ContextClick(point);
    return;
  }
  const TbRect area = TreeArea();
  if (!TbPtInRect(point, &area)) return;
  // A second click on the chosen parameter of the innermost call, after the double click's time,
  // opens its value for typing.
  int16_t part = kTreePartNone;
  const int32_t hit = tree->HitTest(point, &part);
  const uint32_t now = TbTickCount();
  const bool twice = hit != -1 && hit == fLastClickItem && now - fLastClickTick <= TbGetDoubleClickTime();
  // Selected() is asked before the tree handles the click, so the click that first chooses a row
  // does not open it for typing.
  if (!twice && hit != -1 && hit == Selected() && (part == kTreePartText || part == kTreePartSecondText) && MayRetype(hit)) {
    fLastClickItem = -1;
    if (fWindow) fWindow->DoCommand(kDebugEditParameter, hit, 0);
    return;
  }
  fLastClickItem = hit;
  fLastClickTick = now;
  bool drag = false;
  if (tree->Click(point, modifiers, &drag)) {
    fLastClickItem = -1;
    DoubleClick(point, modifiers);
    return;
  }
  int32_t entry = 0;
  int16_t parameter = -1;
  // Only parameter rows can be dragged; for a call's row the drag the tree began is ended.
  if (drag && RowOf(Selected(), &entry, &parameter) && parameter >= 0 && fWindow && fWindow->GetEventHandler())
    fWindow->GetEventHandler()->StartDrag(point, this);
  else if (drag)
    tree->EndDrag();
}

bool AStackView::DoubleClick(TbPoint, uint16_t) {
  int32_t entry = 0;
  int16_t parameter = -1;
  if (!fStack || !fWindow || !RowOf(Selected(), &entry, &parameter)) return true;
  const AStackDesc* e = fStack->Entry(entry);
  if (!e || !e->frame) return true;
  if (parameter < 0) {
    fWindow->DoCommand(kDebugShowLevel, 0, reinterpret_cast<intptr_t>(e->frame));
    return true;
  }
  // Built from the number alone, so $2 of an outer call and $2 of the innermost give the same
  // watch. It lives on this stack, and the pointer is good only while the command runs.
  AWatchParameter watched(parameter);
  fWindow->DoCommand(kDebugAddWatch, 0, reinterpret_cast<intptr_t>(&watched));
  return true;
}

void AStackView::StartDrag(TbPoint point, ADropDataHandler* handler) {
  int32_t entry = 0;
  int16_t parameter = -1;
  if (!handler || !RowOf(Selected(), &entry, &parameter) || parameter < 0) return;
  handler->AddKind(kDragKindWatch);
  ATreeListView::StartDrag(point, handler);
}

bool AStackView::GetDragData(uint32_t kind, void** data, int32_t* length) {
  int32_t entry = 0;
  int16_t parameter = -1;
  const int32_t row = Selected();
  if (!RowOf(row, &entry, &parameter) || parameter < 0) return false;
  if (kind == kDragKindWatch) {
    // What is handed over is a cell holding a pointer to the AWatchRef, so the length is that of a
    // pointer. The reference comes from new and the cell from malloc, and DisposeDragData has to
    // release each in its own way.
    auto** held = static_cast<AWatchRef**>(std::malloc(sizeof(AWatchRef*)));
    if (!held) return false;
    *held = new AWatchRef(new AWatchParameter(parameter));
    *data = held;
    *length = int32_t(sizeof(AWatchRef*));
    return true;
  }
  if (kind == kDragKindText) {
    const std::string name = "$" + std::to_string(parameter);
    *data = std::malloc(name.size());
    if (!*data) return false;
    std::memcpy(*data, name.data(), name.size());
    *length = int32_t(name.size());
    return true;
  }
  return false;
}

void AStackView::DisposeDragData(uint32_t kind, void* data) {
  // The reference is deleted before the cell that points to it is freed; text has just the one
  // block.
  if (kind == kDragKindWatch && data) delete *static_cast<AWatchRef**>(data);
  std::free(data);
}

std::vector<AStackView::Row> AStackView::Rows() const {
  std::vector<Row> rows;
  ATreeView* tree = GetTreeView();
  if (!tree) return rows;
  for (int32_t r = tree->GetNextItem(-1, kTreeNextInOrder); r != -1; r = tree->GetNextItem(r, kTreeNextInOrder)) {
    Row row{r, 0, -1, {}, {}};
    ATreeViewItemInfo info;
    if (!RowOf(r, &row.entry, &row.parameter) || !tree->GetItemInfo(r, &info)) continue;
    row.text.assign(reinterpret_cast<const char*>(info.text), size_t(std::max<int16_t>(0, info.textLength)));
    row.value.assign(reinterpret_cast<const char*>(info.secondText), size_t(std::max<int16_t>(0, info.secondTextLength)));
    rows.push_back(std::move(row));
  }
  return rows;
}

int32_t AStackView::Selected() const {
  ATreeView* tree = GetTreeView();
  return tree ? tree->GetNextItem(-1, kTreeSelected) : -1;
}

// The middle of the row's name, as the tree finds it under the mouse.
TbPoint AStackView::PointOfRow(int32_t item) const {
  // The geometry is asked of ATreeView_Mac; with another tree, or a row not found, the answer is
  // the zero point, which ValueRect takes as none.
  auto* tree = dynamic_cast<ATreeView_Mac*>(GetTreeView());
  if (!tree) return TbPoint{};
  const std::vector<int32_t> order = tree->DisplayOrder();
  const auto at = std::find(order.begin(), order.end(), item);
  if (at == order.end()) return TbPoint{};
  const TbRect c = tree->ContentRect();
  // With the top at 20, lines of 16 and a scroll of 8, the third row's middle is 20 + 32 - 8 + 8 =
  // 52.
  const int16_t v = int16_t(c.top + int16_t(at - order.begin()) * tree->GetLineHeight() - tree->GetScrollOffset() +
                            tree->GetLineHeight() / 2);
  int16_t first = -1, last = -1;
  // Walks the line pixel by pixel and takes the first run that hits the row's text: 40 to 59 gives
  // 49.
  for (int16_t h = c.left; h < c.right; ++h) {
    int16_t part = kTreePartNone;
    if (tree->HitTest(TbPoint{v, h}, &part) == item && part == kTreePartText) {
      if (first == -1) first = h;
      last = h;
    } else if (first != -1) {
      break;
    }
  }
  if (first == -1) return TbPoint{};
  return TbPoint{v, int16_t((first + last) / 2)};
}

TbRect AStackView::ValueRect(int32_t item) const {
  auto* tree = dynamic_cast<ATreeView_Mac*>(GetTreeView());
  const TbPoint middle = PointOfRow(item);
  if (!tree || (middle.h == 0 && middle.v == 0)) return TbRect{};
  int16_t first = 0, divider = 0, second = 0, right = 0;
  tree->GetColumnPositions(&first, &divider, &second, &right);
  // A middle at 52 with lines of 16 gives 44 to 60.
  const int16_t half = int16_t(tree->GetLineHeight() / 2);
  return TbRect{int16_t(middle.v - half), second, int16_t(middle.v + half), right};
}

bool AStackView::MayRetype(int32_t item) {
  int32_t entry = 0;
  int16_t parameter = -1;
  if (!fStack || !RowOf(item, &entry, &parameter) || parameter < 0) return false;
  const AStackDesc* e = fStack->Entry(entry);
  // Only the innermost call, once it has a frame, can be retyped, and only while the rows match
  // the chain; otherwise the index might name another call.
  if (!e || !e->frame || entry != fStack->Count() - 1 || fStack->ChangeCounter() != fChanges) return false;
  AWatchVarParameter watched(parameter);
  return watched.IsValueEditableIn(fStack, e->frame);
}

bool AStackView::StoreValue(int32_t item, const std::string& text) {
  int32_t entry = 0;
  int16_t parameter = -1;
  // MayRetype has found the entry and its frame, so both are used below without a test. It is
  // asked again here because the chain may have moved since typing began.
  if (text.empty() || !MayRetype(item) || !RowOf(item, &entry, &parameter)) return false;
  AWatchVarParameter watched(parameter);
  const bool stored = watched.SetValueFromTextIn(fStack, fStack->Entry(entry)->frame, text.substr(0, kTextLimit));
  Invalidate();
  return stored;
}
