/*
 * Shows the debugger's persistent breakpoints and its catches as rows of a tree list and turns
 * clicks, keys and menu choices into calls on the break manager. A row stores its descriptor's
 * serial number, not a pointer, and actions go from row to serial to manager. The shared base
 * class fills the rows, finds them again by serial and runs the in-place typing; the two lists
 * supply the descriptors, the toggling and the storing. After a change the breakpoint list waits
 * for the manager's message and refills when idle. The catch list gets no such message and refills
 * itself.
 */
#include "services/debugger/ABreakListView.h"

#include <algorithm>
#include <cstring>

#include "language/core/CommandMenus.h"
#include "language/core/MethodEditorServices.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/TraceDescs.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProgramKind.h"

namespace {

constexpr int32_t kTraceTreeKind = 2;
constexpr uint32_t kTraceTreeStyle = 203;  // flat rows with pictures, two columns
constexpr int16_t kBreakTitle = 21, kConditionTitle = 22, kCatchTitle = 24;
constexpr int16_t kPictureRoom = 20;  // the tree's room for a row's picture, left of its text
constexpr uint8_t kBackspace = 8, kDelete = 127, kReturn = 13, kEnter = 3, kEscape = 27;
// A row's text and its condition are cut to the same 255 when they are inserted or refreshed, the
// longest a Pascal string's length byte can tell.
constexpr size_t kMostTyped = 255;
constexpr int16_t kListMenuID = 3878;  // the lists' own pop-up menu

// Copies a string of the debugger's text list as a Pascal string, cut to the room. A text of 12
// characters with a room of 8 gives a length byte of 8 and 9 bytes written, so the target needs
// one byte more than the room. A negative room counts as 0 and gives an empty title.
void Title(int16_t item, unsigned char* to, int16_t room) {
  unsigned char text[256];
  GetIndexedString(text, kDebuggerTextList, item);
  const uint8_t n = uint8_t(std::min<int>(text[0], std::max<int16_t>(room, 0)));
  to[0] = n;
  std::memcpy(to + 1, text + 1, n);
}

// Null when the view has no tree or its tree is of another class, so callers test the result
// before they ask for the geometry only this class offers.
ATreeView_Mac* MacTree(const ATreeListView* view) { return dynamic_cast<ATreeView_Mac*>(view->GetTreeView()); }

}  // namespace

ATraceListView::ATraceListView() : ATreeListView(&ATraceListView::Notice, kTraceTreeKind, kTraceTreeStyle, true) {}

// The tree is cut off from Notice before the base class is destroyed, so what it does while it
// goes no longer calls back into this list.
ATraceListView::~ATraceListView() {
  if (ATreeView* tree = GetTreeView()) tree->notify = nullptr;
}

// The rows are filled here and not in the constructor because Fill calls Descriptors, which is
// pure virtual until the derived list has been constructed.
bool ATraceListView::InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) {
  if (!ATreeListView::InitFromAttributes(title, attributes)) return false;
  Fill();
  return true;
}

// Rows are never renamed here: a name typed would not say what a descriptor stops on.
bool ATraceListView::Notice(ATreeViewNotice*, ATreeView*, int16_t code, ATreeViewNotice*) {
  return code == kTreeWillEditFirst || code == kTreeWillEditSecond;
}

// Adds a top-level row after the given one and returns it, so that Fill can chain the next row to
// it. The info only points at the characters, so both strings have to live until InsertItem has
// returned. The tree must exist, which Fill has checked.
int32_t ATraceListView::InsertRow(const ATraceDesc& desc, int32_t after) {
  ATreeView* tree = GetTreeView();
  const std::string text = desc.GetText().substr(0, 255), condition = desc.GetConditionText().substr(0, 255);
  ATreeViewItemInfo info;
  info.text = reinterpret_cast<const unsigned char*>(text.data());
  info.textLength = int16_t(text.size());
  info.secondText = reinterpret_cast<const unsigned char*>(condition.data());
  info.secondTextLength = int16_t(condition.size());
  // The serial is the row's one link to its descriptor. A descriptor deleted meanwhile is then
  // simply not found, where a stored pointer would dangle.
  info.userValue = desc.GetSerial();
  info.image = info.selectedImage = desc.GetIconID();
  return tree->InsertItem(-1, after, info);
}

// Rebuilds the list from nothing, which drops the selection and makes row numbers obtained earlier
// useless. Callers that want the selection kept remember its serial and select it again, as
// ABreakListView::Idle does.
void ATraceListView::Fill() {
  ATreeView* tree = GetTreeView();
  if (!tree) return;
  tree->LockUpdates(false);
  // The first child is asked for anew each time, because a row just deleted can't be used to find
  // its next sibling.
  for (int32_t row = tree->GetNextItem(-1, kTreeFirstChild); row != -1; row = tree->GetNextItem(-1, kTreeFirstChild))
    tree->DeleteItem(row);
  int32_t after = -1;
  for (const ATraceDesc* desc : Descriptors()) after = InsertRow(*desc, after);
  tree->LockUpdates(true);
  Invalidate();
}

std::vector<int32_t> ATraceListView::RowSerials() const {
  std::vector<int32_t> serials;
  ATreeView* tree = GetTreeView();
  if (!tree) return serials;
  for (int32_t row = tree->GetNextItem(-1, kTreeFirstChild); row != -1; row = tree->GetNextItem(row, kTreeNextSibling)) {
    ATreeViewItemInfo info;
    if (tree->GetItemInfo(row, &info)) serials.push_back(info.userValue);
  }
  return serials;
}

// Searches the rows from the top. The answer holds only until the next Fill, so callers keep
// serials and look the row up when they need it. Without a tree the answer is -1 too, which lets
// callers use the tree freely once they have a row.
int32_t ATraceListView::RowOfSerial(int32_t serial) const {
  ATreeView* tree = GetTreeView();
  if (!tree) return -1;
  for (int32_t row = tree->GetNextItem(-1, kTreeFirstChild); row != -1; row = tree->GetNextItem(row, kTreeNextSibling)) {
    ATreeViewItemInfo info;
    if (tree->GetItemInfo(row, &info) && info.userValue == serial) return row;
  }
  return -1;
}

// 0 can stand for no selection because the manager uses 0 for a breakpoint it could not add, never
// as a serial.
int32_t ATraceListView::SelectedSerial() const {
  ATreeView* tree = GetTreeView();
  const int32_t row = tree ? tree->GetNextItem(-1, kTreeSelected) : -1;
  ATreeViewItemInfo info;
  return row != -1 && tree->GetItemInfo(row, &info) ? info.userValue : 0;
}

bool ATraceListView::SelectSerial(int32_t serial) {
  ATreeView* tree = GetTreeView();
  const int32_t row = RowOfSerial(serial);
  if (row == -1) return false;
  ATreeViewItemInfo info;
  // The row's present info is read first and given back with one flag added, so its texts, picture
  // and serial stay as they are.
  tree->GetItemInfo(row, &info);
  info.flags |= kTreeInfoSelected;
  tree->SetItemInfo(row, info);
  tree->EnsureVisible(row, false);
  Invalidate();
  return true;
}

// Looks only among the descriptors this list shows, so a temporary breakpoint is not found here
// even while the manager has it.
ATraceDesc* ATraceListView::DescriptorOf(int32_t serial) const {
  for (ATraceDesc* desc : Descriptors())
    if (desc->GetSerial() == serial) return desc;
  return nullptr;
}

std::string ATraceListView::RowText(int32_t serial) const {
  ATreeViewItemInfo info;
  const int32_t row = RowOfSerial(serial);
  if (row == -1 || !GetTreeView()->GetItemInfo(row, &info) || !info.text) return {};
  // The text comes with a length, not a terminator, and is copied so that the caller's string does
  // not depend on the tree's storage. A negative length counts as 0.
  return std::string(reinterpret_cast<const char*>(info.text), size_t(std::max<int16_t>(info.textLength, 0)));
}

std::string ATraceListView::RowCondition(int32_t serial) const {
  ATreeViewItemInfo info;
  const int32_t row = RowOfSerial(serial);
  if (row == -1 || !GetTreeView()->GetItemInfo(row, &info) || !info.secondText) return {};
  return std::string(reinterpret_cast<const char*>(info.secondText), size_t(std::max<int16_t>(info.secondTextLength, 0)));
}

int16_t ATraceListView::RowPicture(int32_t serial) const {
  ATreeViewItemInfo info;
  const int32_t row = RowOfSerial(serial);
  return row != -1 && GetTreeView()->GetItemInfo(row, &info) ? int16_t(info.image) : int16_t(0);
}

// Renews the picture and the condition from the descriptor but leaves the first text as the row
// has it; ReplaceCatchFromText writes a changed text itself. A row of -1 is accepted, so the
// result of RowOfSerial can be passed on unchecked.
void ATraceListView::RefreshRow(int32_t row) {
  ATreeView* tree = GetTreeView();
  ATreeViewItemInfo info;
  if (row == -1 || !tree->GetItemInfo(row, &info)) return;
  if (const ATraceDesc* desc = DescriptorOf(info.userValue)) {
    info.image = info.selectedImage = desc->GetIconID();
    const std::string condition = desc->GetConditionText().substr(0, 255);
    // The row's own text is copied before SetItemInfo, so that the tree is not handed a pointer
    // into storage it may be replacing.
    const std::string text(reinterpret_cast<const char*>(info.text), size_t(std::max<int16_t>(info.textLength, 0)));
    info.text = reinterpret_cast<const unsigned char*>(text.data());
    info.secondText = reinterpret_cast<const unsigned char*>(condition.data());
    info.secondTextLength = int16_t(condition.size());
    tree->SetItemInfo(row, info);
  }
  Invalidate();
}

// Works out the row's place from its index in display order. With a content top of 40, a line
// height of 18 and no scrolling, the third row (index 2) starts at 76 and its middle is 85. With a
// content left of 10 the picture's point lies at 23 and the text's at 36. Either pointer may be
// null.
bool ATraceListView::PointsOfSerial(int32_t serial, TbPoint* picture, TbPoint* text) const {
  ATreeView_Mac* tree = MacTree(this);
  const int32_t row = RowOfSerial(serial);
  if (!tree || row == -1) return false;
  const std::vector<int32_t> order = tree->DisplayOrder();
  const auto at = std::find(order.begin(), order.end(), row);
  if (at == order.end()) return false;
  const TbRect c = tree->ContentRect();
  const int32_t top = c.top + int32_t(at - order.begin()) * tree->GetLineHeight() - tree->GetScrollOffset();
  // A row cut by the upper or lower edge counts as not shown, so no typing cell is drawn partly
  // outside the content.
  if (top < c.top || top + tree->GetLineHeight() > c.bottom) return false;
  const int16_t middle = int16_t(top + tree->GetLineHeight() / 2);
  if (picture) *picture = TbPoint{.v = middle, .h = int16_t(c.left + 3 + kPictureRoom / 2)};
  if (text) *text = TbPoint{.v = middle, .h = int16_t(c.left + 3 + kPictureRoom + 3)};
  return true;
}

// Only the strip of the pictures counts: with a content left of 10 it runs from 13 to 32. The tree
// is then asked about a point at the same height but just right of the strip, at 35, so that it
// finds the row whose picture was hit.
int32_t ATraceListView::PictureHit(TbPoint point) const {
  ATreeView_Mac* tree = MacTree(this);
  if (!tree) return -1;
  const TbRect c = tree->ContentRect();
  if (point.h < c.left + 3 || point.h >= c.left + 3 + kPictureRoom) return -1;
  int16_t part = kTreePartNone;
  return tree->HitTest(TbPoint{.v = point.v, .h = int16_t(c.left + 3 + kPictureRoom + 2)}, &part);
}

// The tree draws each row's picture (pictures 851 and 878); the condition being typed is drawn here.
void ATraceListView::DrawContent() {
  // The rows are drawn first, since the typing cell is painted over the one it replaces. When the
  // edited row is scrolled out of sight nothing is painted, but the typed text is kept.
  ATreeListView::DrawContent();
  TbRect cell{};
  if (fEditSerial == 0 || !CellRect(fEditSerial, fEditCondition, &cell)) return;
  TbEraseRect(&cell);
  TbFrameRect(&cell);
  TbMoveTo(int16_t(cell.left + 3), int16_t(cell.bottom - 3));
  TbDrawText(fEditText.data(), 0, int16_t(std::min(fEditText.size(), kMostTyped)));
}

// Builds the cell around the middle of the row's text: a middle of 85 and a line height of 18 give
// 76 to 94. The text cell ends at the column divider and the condition cell fills the second
// column. A column without width gives false, so nothing is drawn or hit there.
bool ATraceListView::CellRect(int32_t serial, bool condition, TbRect* rect) const {
  ATreeView_Mac* tree = MacTree(this);
  TbPoint picture{}, text{};
  if (!tree || !PointsOfSerial(serial, &picture, &text)) return false;
  int16_t first = 0, divider = 0, second = 0, right = 0;
  tree->GetColumnPositions(&first, &divider, &second, &right);
  const int16_t half = int16_t(tree->GetLineHeight() / 2);
  *rect = TbRect{int16_t(text.v - half), condition ? second : int16_t(text.h - 2), int16_t(text.v + half),
                 condition ? right : divider};
  return rect->right > rect->left;
}

// A refusal comes before anything is changed, so typing already open in another cell stays open.
// Breakpoint rows refuse their text because MayEditText is false for them; their condition can
// still be typed.
bool ATraceListView::BeginEdit(int32_t serial, bool condition) {
  if (!DescriptorOf(serial) || (!condition && !MayEditText())) return false;
  // What was typed in the previous cell has to be stored before its serial and text are
  // overwritten below. It also refreshes the row, so reopening the same cell starts from the
  // stored text.
  EndEdit(true);
  fEditSerial = serial;
  fEditCondition = condition;
  fEditText = condition ? RowCondition(serial) : RowText(serial);
  fEditFresh = true;
  if (fWindow) fWindow->SetFocus(this);
  Invalidate();
  return true;
}

// True only when the text was stored; abandoned typing, and typing that StoreText turned down,
// give false. The text is handed over in a local copy because StoreText may rewrite it.
bool ATraceListView::EndEdit(bool keep) {
  if (fEditSerial == 0) return false;
  const int32_t serial = fEditSerial;
  std::string text = fEditText.substr(0, kMostTyped);
  // The edit is marked as over before the text is stored, so a call to EndEdit or a redraw during
  // the storing finds no open cell.
  fEditSerial = 0;
  Invalidate();
  if (!keep || !StoreText(serial, fEditCondition, &text)) return false;
  // The row is looked up only after the storing. Storing a condition sends no message to the
  // lists, so without this the row would go on showing the old one.
  RefreshRow(RowOfSerial(serial));
  return true;
}

// Handles a plain mouse-down itself, in this order: inside the open cell, on a picture, on the row
// already chosen. The rest, with mouse-ups and control-clicks, goes to the tree list.
void ATraceListView::Click(TbPoint point, uint16_t modifiers, bool mouseUp) {
  ATreeView* tree = GetTreeView();
  if (!mouseUp && !(modifiers & kTbControlKey) && tree) {
    TbRect cell{};
    // A click inside the open cell is swallowed, so that it neither ends the typing nor changes
    // the selection.
    if (fEditSerial != 0 && CellRect(fEditSerial, fEditCondition, &cell) && TbPtInRect(point, &cell)) return;
    EndEdit(true);
    const int32_t row = PictureHit(point);
    ATreeViewItemInfo info;
    if (row != -1 && tree->GetItemInfo(row, &info)) {
      ToggleRow(row);
      return;
    }
    // A click on the text or the condition of the row already chosen opens it for typing.
    int16_t part = kTreePartNone;
    const int32_t hit = tree->HitTest(point, &part);
    // The selection is compared before the base class has seen this click. A first click therefore
    // only selects the row, and a further one on its text or condition opens the cell. When
    // BeginEdit refuses, the click falls through to the base class.
    if (hit != -1 && hit == tree->GetNextItem(-1, kTreeSelected) && tree->GetItemInfo(hit, &info) &&
        (part == kTreePartText || part == kTreePartSecondText) && BeginEdit(info.userValue, part == kTreePartSecondText))
      return;
  }
  ATreeListView::Click(point, modifiers, mouseUp);
}

bool ATraceListView::KeyDown(uint8_t character, uint16_t modifiers) {
  if (fEditSerial != 0) {
    // The key is used up whether or not the text was stored, hence the true after EndEdit.
    if (character == kReturn || character == kEnter) return EndEdit(true) || true;
    if (character == kEscape) return EndEdit(false) || true;
    // The first key typed replaces the whole text, as a selected text is replaced.
    if (fEditFresh && character != kBackspace) fEditText.clear();
    // From now on keys change the end of the text. With \"x > 1\" opened, Backspace leaves \"x >
    // \" and a 2 then gives \"x > 2\", while a 2 typed first leaves just \"2\".
    fEditFresh = false;
    if (character == kBackspace || character == kDelete) {
      if (!fEditText.empty()) fEditText.pop_back();
    } else if (character >= 32 && fEditText.size() < kMostTyped) {
      fEditText.push_back(char(character));
    }
    Invalidate();
    // While a cell is open each key counts as handled, even one that changes nothing, so the tree
    // does not move its selection under the typing.
    return true;
  }
  if (ATreeListView::KeyDown(character, modifiers)) return true;
  // The tree has the first say; Backspace and Delete remove the selected row's descriptor only
  // when the tree had no use for the key.
  if (character == kBackspace || character == kDelete) return DoCommand(kTraceListDelete, 0, 0);
  return false;
}

void ATraceListView::ToggleRow(int32_t row) {
  ATreeView* tree = GetTreeView();
  ATreeViewItemInfo info;
  if (!tree || row == -1 || !tree->GetItemInfo(row, &info)) return;
  // The row must still be valid for the refresh that follows, so Toggle must not refill the list.
  // The breakpoint list stops listening for that reason, and toggling a catch sends no message.
  Toggle(info.userValue);
  RefreshRow(row);
}

void ATraceListView::ContextClick(TbPoint point) { ContextMenu(point); }

void ATraceListView::ContextMenu(TbPoint point) {
  // Typing is finished first, since the chosen command may remove the row being edited.
  EndEdit(true);
  const unsigned char noTitle[1] = {0};
  TbMenuHandle menu = TbNewMenu(kListMenuID, noTitle);
  if (!menu) return;
  // Commands and texts are paired by position: item 1 has the first command and the first string
  // of MenuList, so both lists must keep the same order.
  const std::vector<int32_t> commands = MenuCommands();
  for (int16_t entry = 1; entry <= int16_t(commands.size()); ++entry) {
    unsigned char text[256] = {0};
    TbGetIndString(text, MenuList(), entry);
    // An empty string becomes a single hyphen, which the Menu Manager draws as a dividing line.
    // Such an item should have the command 0.
    if (text[0] == 0) text[0] = 1, text[1] = '-';
    TbAppendMenuItem(menu, text);
  }
  UpdateMenu(menu);
  const bool chosen = SelectedSerial() != 0;
  for (int16_t entry = 1; entry <= int16_t(commands.size()); ++entry)
    if (commands[size_t(entry - 1)] == kTraceListToggle && !chosen) TbDisableMenuItem(menu, entry);
  // The last item opens the language's commands by theme.
  CommandMenus themes;
  TbMenuHandle themesMenu = nullptr;
  if (OffersCommands()) {
    BuildCommandMenus(themes);
    themesMenu = NewCommandThemesMenu(themes);
  }
  if (themesMenu) {
    // A submenu has to be in the menu list before the pop-up opens. The item's command character
    // says that it has a submenu and its mark holds the submenu's ID. In the catch list's five
    // items this is the fifth, whose own command is 0.
    TbInsertMenu(themesMenu, kTbHierarchicalMenu);
    TbSetMenuItemCommand(menu, int16_t(commands.size()), kTbHierarchicalCommand);
    TbSetMenuItemMark(menu, int16_t(commands.size()), kThemeMenuOffset);
  }
  TbInsertMenu(menu, kTbHierarchicalMenu);
  TbPoint global = point;
  // The pop-up call takes screen coordinates, vertical first, while the click came in the window's
  // own.
  TbLocalToGlobal(&global);
  const int32_t choice = TbPopUpMenuSelect(menu, int16_t(global.v + 2), int16_t(global.h + 2), 1);
  // A menu leaves the menu list before it is disposed of, as the list would otherwise keep a dead
  // handle. The choice is acted on after both menus are gone.
  TbDeleteMenu(kListMenuID);
  TbDisposeMenu(menu);
  if (themesMenu) {
    TbDeleteMenu(kThemeMenuOffset);
    TbDisposeMenu(themesMenu);
  }
  TakeMenuChoice(choice);
}

// Takes apart the pop-up's result. 254148610 is menu 3878, item 2, which in the breakpoint list is
// the toggle command. A result of 0, meaning nothing was chosen, fails the menu test, and items
// with command 0 do nothing.
bool ATraceListView::TakeMenuChoice(int32_t choice) {
  const int16_t from = int16_t(choice >> 16), item = int16_t(choice & 0xFFFF);
  const std::vector<int32_t> commands = MenuCommands();
  if (from != kListMenuID || item < 1 || item > int16_t(commands.size()) || commands[size_t(item - 1)] == 0) return false;
  return DoCommand(commands[size_t(item - 1)], 0, 0);
}

ABreakListView::~ABreakListView() {
  // The manager would otherwise go on sending messages to a destroyed list.
  if (fListening) TheBreakManager().RemoveListener(this);
}

bool ABreakListView::InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) {
  if (!ATraceListView::InitFromAttributes(title, attributes)) return false;
  // The flag keeps a second initialisation from adding the list as a listener twice.
  if (!fListening) TheBreakManager().AddListener(this);
  fListening = true;
  return true;
}

void ABreakListView::GetColumnTitles(unsigned char* first, unsigned char* second, int16_t room) {
  Title(kBreakTitle, first, room);
  Title(kConditionTitle, second, room);
}

// Temporary breakpoints are left out. The pointers belong to the manager and are good only until
// the breakpoints change, so they are used at once and not kept.
std::vector<ATraceDesc*> ABreakListView::Descriptors() const {
  std::vector<ATraceDesc*> shown;
  ABreakDescArray& breaks = TheBreakManager().Breakpoints();
  for (int32_t i = 0; i < breaks.GetCount(); ++i)
    if (ABreakDesc* b = breaks.Break(i); b && b->IsPersistent()) shown.push_back(b);
  return shown;
}

// The manager tells of every change, a method editor's too: the rows follow at the next idle time.
bool ABreakListView::ReceiveMessage(VObject*, int32_t message, intptr_t, intptr_t) {
  // Only a note is made here, since the message can arrive in the middle of the manager's own work
  // or of a click on these rows. Several changes before the next idle time cost one refill.
  if (message != kMsgBreakpointsChanged) return false;
  fRefillPending = true;
  return true;
}

bool ABreakListView::Idle() {
  if (fRefillPending) {
    fRefillPending = false;
    // The selection is remembered by serial because Fill makes new rows. If that breakpoint has
    // gone, SelectSerial finds no row and nothing is selected.
    const int32_t selected = SelectedSerial();
    Fill();
    if (selected) SelectSerial(selected);
  }
  return ATreeListView::Idle();
}

// Its own toggle is not heard back: the row changes its picture and stays where it is.
void ABreakListView::Toggle(int32_t serial) {
  ABreakManager& manager = TheBreakManager();
  if (fListening) manager.RemoveListener(this);
  manager.ToggleBreakpoint(serial);
  if (fListening) manager.AddListener(this);
}

// Only the condition can be stored, as the row's text follows from the breakpoint's method and
// line.
bool ABreakListView::StoreText(int32_t serial, bool condition, std::string* text) {
  return condition && TheBreakManager().SetBreakpointCondition(serial, text);
}

// Clearing and deleting do not refill here: the manager's message does that at the next idle time.
// Commands that need a selection count as handled even when there is none.
bool ABreakListView::DoCommand(int32_t command, intptr_t value, intptr_t data) {
  const int32_t serial = SelectedSerial();
  switch (command) {
    case kTraceListClear:
      TheBreakManager().ClearBreakpoints();
      return true;
    case kTraceListDelete:
      if (serial) TheBreakManager().RemoveBreakpoint(serial);
      return true;
    case kTraceListToggle:
      if (serial) ToggleRow(RowOfSerial(serial));
      return true;
    default: return ATraceListView::DoCommand(command, value, data);
  }
}

bool ABreakListView::DoubleClick(TbPoint, uint16_t) {
  const ABreakDesc* b = TheBreakManager().FindBreakpoint(SelectedSerial());
  // A server opens no method editor; the double click still counts as handled.
  if (!b || ProgramIsServer()) return true;
  const int16_t method = b->GetMethodID();
  OpenMethodAtLine(method, b->GetLine());
  return true;
}

void ACatchListView::GetColumnTitles(unsigned char* first, unsigned char* second, int16_t room) {
  Title(kCatchTitle, first, room);
  Title(kConditionTitle, second, room);
}

std::vector<ATraceDesc*> ACatchListView::Descriptors() const {
  std::vector<ATraceDesc*> shown;
  ACatchDescArray& catches = TheBreakManager().Catches();
  for (int32_t i = 0; i < catches.GetCount(); ++i)
    if (ACatchDesc* c = catches.Catch(i)) shown.push_back(c);
  return shown;
}

void ACatchListView::Toggle(int32_t serial) { TheBreakManager().ToggleCatch(serial); }

void ACatchListView::UpdateMenu(TbMenuHandle menu) {
  constexpr int16_t kWatchTexts = 852, kAddCatchText = 16;
  unsigned char text[256] = {0};
  TbGetIndString(text, kWatchTexts, kAddCatchText);
  if (text[0] != 0) TbSetMenuItemText(menu, 1, text);
}

bool ACatchListView::StoreText(int32_t serial, bool condition, std::string* text) {
  if (condition) return TheBreakManager().SetCatchCondition(serial, text);
  return ReplaceCatchFromText(serial, text);
}

bool ACatchListView::ReplaceCatchFromText(int32_t serial, std::string* text) {
  ABreakManager& manager = TheBreakManager();
  if (!manager.FindCatch(serial)) return false;
  // The manager owns the new catch from this call on, and the old catch is deleted. The serial
  // stays the same, so the lookups below find whichever catch now holds it.
  if (ACatchDesc* made = NewCatchFromText(*text)) manager.ReplaceCatch(serial, made);
  // The row shows what the catch now stops on: the new catch's text, or the old one's.
  const int32_t row = RowOfSerial(serial);
  ATreeViewItemInfo info;
  if (ATreeView* tree = GetTreeView(); row != -1 && tree->GetItemInfo(row, &info)) {
    const std::string shown = manager.FindCatch(serial)->GetText().substr(0, 255);
    info.text = reinterpret_cast<const unsigned char*>(shown.data());
    info.textLength = int16_t(shown.size());
    tree->SetItemInfo(row, info);
  }
  *text = manager.FindCatch(serial)->GetText().substr(0, 255);
  // True tells that the catch exists, not that the text was accepted; the rewritten text shows the
  // caller which it was.
  return true;
}

int32_t ACatchListView::AddCatchRow(int16_t command) {
  ACatchDesc* added = TheBreakManager().AddCatchCommand(command);
  if (!added) return 0;
  // Catches send no change message, so the list refills itself, and it must do so before the new
  // catch has a row to select.
  Fill();
  SelectSerial(added->GetSerial());
  return added->GetSerial();
}

bool ACatchListView::TakeMenuChoice(int32_t choice) {
  const int16_t from = int16_t(choice >> 16), item = int16_t(choice & 0xFFFF);
  // The submenus of commands have IDs above kThemeMenuOffset. The list's own menu is excluded by
  // name because its ID may lie above that as well; its choices go to the base class.
  if (from > kThemeMenuOffset && from != kListMenuID) {
    const int16_t command = CommandOfMenuItem(true, from, item);
    return command > 0 && AddCatchRow(command) != 0;
  }
  return ATraceListView::TakeMenuChoice(choice);
}

// Unlike the breakpoint list, this one calls Fill after clearing or deleting, because the manager
// tells no listener about catches.
bool ACatchListView::DoCommand(int32_t command, intptr_t value, intptr_t data) {
  const int32_t serial = SelectedSerial();
  switch (command) {
    case kTraceListClear:
      TheBreakManager().ClearCatches();
      Fill();
      return true;
    case kTraceListDelete:
      if (serial) {
        TheBreakManager().RemoveCatch(serial);
        Fill();
      }
      return true;
    case kTraceListToggle:
      if (serial) ToggleRow(RowOfSerial(serial));
      return true;
    case kTraceListAddCatch: AddCatchRow(kNewCatchCommand); return true;
    default: return ATraceListView::DoCommand(command, value, data);
  }
}

bool ACatchListView::DoubleClick(TbPoint, uint16_t) {
  // Having no row selected is taken as a double click away from the rows.
  if (SelectedSerial() == 0) AddCatchRow(kNewCatchCommand);
  return true;
}
