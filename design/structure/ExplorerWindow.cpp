// ExplorerWindow: every page's list is the explorer's own, filled from the item model; a change
// anywhere refills them all, which costs little for a structure's lists and keeps no line stale. The
// preview is a text (the porting layer records no pictures): the item's kind and name, for a group its
// members counted by kind, for a method the first lines of its code.
#include "design/structure/ExplorerWindow.h"

#include "design/structure/DesignCommands.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "design/formeditor/TableForms.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/ME_MethodPrefs.h"
#include "design/methods/MethodEditor.h"
#include "design/structure/DesignEnvironment.h"
#include "design/methods/MethodTexts.h"
#include "design/methods/VObjectsLists.h"
#include "design/structure/DesignObjects.h"
#include "design/structure/DesignToolbarMessages.h"
#include "design/structure/ExplorerCommands.h"
#include "design/structure/ExplorerPreviews.h"
#include "design/structure/FieldPropertiesDialog.h"
#include "design/structure/HelpMenuRoutines.h"
#include "design/structure/ExplorerState.h"
#include "design/structure/ExplorerTrash.h"
#include "design/structure/GroupMgr.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/ToolkitItems.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/TableNaming.h"
#include "design/structure/TablePropertiesDialog.h"
#include "language/callback/ModuleMgr.h"
#include "language/commands/CommandLibraryCodes.h"
#include "language/core/ApplicationServices.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/NamedConstants.h"
#include "language/core/VQ9Variables.h"
#include "language/core/ValueDisplayTexts.h"
#include "language/core/LanguageTask.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/MenuKeys.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/ShellServices.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr char kFormName[] = "Explorer";
constexpr int16_t kTextLimit = 255;
// Lengths in characters at which RenameFromList cuts a typed name: a name of 40 letters typed over
// a method keeps its first 31, while on the groups page it is kept whole up to 64. The cut comes
// before the comparison with the present name, so a longer text whose first 31 letters equal the
// old name counts as unchanged.
constexpr int16_t kMostRenamed = 31, kMostRenamedGroup = 64;
constexpr int16_t kExplorerTexts = 6400, kProjectMethodsFolder = 1, kExplorerTitle = 2;
constexpr int16_t kContextMenu = 6400;
constexpr int16_t kMenuOpen = 1, kMenuDelete = 2, kMenuNewGroup = 3, kMenuNewMethod = 4;
constexpr int16_t kTrashTexts = 447, kNoGroupItem = 4, kEmptyTrashItem = 5, kDeleteMethodsItem = 8;
constexpr int16_t kFieldKind = 157;
constexpr int16_t kFolderKind = 608;
// The folders of the methods page share one kind mark, so their references tell them apart: -1 for
// the database methods, -2 for the tables and 0 for the project methods, whose line is given none.
// UpdateExplorerButtons enables New on the folder with 0, and RebuildLists uses these numbers to
// find which folders to open again.
constexpr int16_t kDatabaseMethodMark = 622, kDatabaseMethodNames = 405, kDatabaseFolderReference = -1;
constexpr int16_t kDatabaseMethodCount = 10;  // the kinds the database methods table holds
// The methods page's folder of tables: a table's line (its trigger) and its forms' lines (their methods),
// each marked by whether its component lets it be viewed.
constexpr int16_t kTablesFolderReference = -2, kTableMethodsFolder = 5;
// Two marks for each sort of line, by whether the object may be viewed. SelectedTableMethodLine
// has to accept both marks of a pair; a mark added here and not there would make its lines behave
// like lines with nothing behind them.
constexpr int16_t kTableMethodsMark = 621, kTableMethodsProtected = 627, kFormMethodMark = 617,
                  kFormMethodProtected = 626;
constexpr char kMethodPane[] = "explo_me_editor";
constexpr char kSplitter[] = "explo_splitter";
// How the objects follow the splitter: the lists and the lower part share the height between them, the
// boxes and buttons below the lists go with it (the resizing bits of the form runtime).
constexpr uint8_t kFollowsMoving = 4, kFollowsGrowing = 8;
constexpr TbTypeCode kMethodComment = TbFourCC("CCHE"), kTableComment = TbFourCC("FIHE"),
                     kFormComment = TbFourCC("FOHE"), kGroupComment = TbFourCC("GRHE");
// The one kind of design notice that ApplyExplorerNotices hands to the group manager record by
// record. The kinds from 2 to 5 in the next line lead to a full refresh instead, and whatever else
// arrives is left in the queue.
constexpr int16_t kNoticeItems = 6;
constexpr int16_t kChangeNoticeFirst = 2, kChangeNoticeLast = 5;  // tables, forms, methods, lists
constexpr int32_t kNoticeTicks = 30;
constexpr int16_t kTitleStrip = 18;
constexpr uint32_t kFeedTicks = 5;  // the wait of the loop that feeds the explorer without a design loop
constexpr uint8_t kReturnKey = 13, kEnterKey = 3;
constexpr int16_t kLastDialogMenuItem = 8;  // the edit items of the dialogs' edit menus
constexpr int16_t kFewerTitle = 3, kMoreTitle = 4;
// The height is the fallback when the kept expanded height is no greater than the collapsed one.
// The margin serves twice: below the buttons of the collapsed window, and to the right of the last
// page button when AfterOpen works out the least width.
constexpr int16_t kExpandedHeight = 538, kCollapsedMargin = 8;

// One row ties a page to its button, its list object and its item of the explorer menu. The sorted
// flag decides more than the order: OwnPage takes an unsorted page for one whose lines carry model
// items, and AfterOpen makes just those lists enterable. Setting it on another page would
// therefore also cut off its selection, its deletion and its renaming.
struct PageObjects {
  int16_t page;
  const char* button;
  const char* list;
  int16_t menuItem;  // of the explorer menu
  bool sorted;       // each time the page is shown
};
// SwitchExplorerPage ignores a page without a row here, so a new page starts with this table and
// with PageList. The last row must stay the rightmost button of the form, as AfterOpen measures
// the least window width from it.
constexpr PageObjects kPages[] = {
    {kPageGroups, "BtnExploGroups", "explo_lh_group", 1, false},
    {kPageTables, "BtnExploTables", "explo_lh_file", 2, false},
    {kPageForms, "BtnExploForms", "explo_lh_form", 3, false},
    {kPageMethods, "BtnExploMethods", "explo_lh_method", 4, false},
    {kPageCommands, "BtnExploCommands", "explo_lh_command", 5, true},
    {kPageConstants, "BtnExploConstants", "explo_lh_constant", 6, true},
    {kPageComponents, "BtnExploComponents", "explo_lh_component", 7, true},
    {kPageTrash, "BtnExploTrash", "explo_lh_trash", 8, false},
};
const PageObjects* PageOf(int16_t page) {
  for (const PageObjects& p : kPages)
    if (p.page == page) return &p;
  return nullptr;
}
// The pages whose lines carry items of the model (the others show the method editor's lists).
bool OwnPage(int16_t page) {
  // A page number without a row gives false as well, so callers that ask for a selection on it get
  // an empty one rather than a list of another sort.
  const PageObjects* p = PageOf(page);
  return p && !p->sorted;
}
// True for the trash's own button too. Dropped relies on the order of its tests: the trash button
// is handled first while another page is shown, and this check is reached with the trash page's
// items being dragged out.
bool PageOfButton(const std::string& name) {
  for (const PageObjects& p : kPages)
    if (name == p.button) return true;
  return false;
}
bool IsListObject(const std::string& name) {
  for (const PageObjects& p : kPages)
    if (name == p.list) return true;
  return false;
}

// The kind marks of the lines the explorer decides on.
constexpr int16_t kMarkTable = 600, kMarkForm = 601, kMarkFormProtected = 624, kMarkCommand = 604,
                  kMarkPlugInCommand = 609, kMarkPlugInTheme = 610, kMarkPlugIn = 2131;

// Goes through the line's handle anew at each use, so callers keep the line and not the pointer to
// its fields. The line must not be null; that is why the callers test it first, or stop at the
// null that ends a chain of parents or neighbours.
HierListItem* Fields(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

bool IsConstantMark(int16_t mark) {
  return mark == kIconConstantText || mark == kIconConstantReal || mark == kIconConstantTime || mark == kIconConstantLong;
}

// The position (from 1) of the table's input or output form in its form list, 0 for none.
int16_t FormListRole(TbHandle forms, bool input) {
  // A list too short to hold its head has no role words to read, and gives 0. Positions start at
  // 1, so 0 never equals the position of a real form and the two role boxes stay unchecked.
  if (!forms || !*forms || TbGetHandleSize(forms) < kFormListHeadSize) return 0;
  int16_t position = 0;
  std::memcpy(&position, *forms + (input ? kFormListInputPosition : kFormListOutputPosition), 2);
  return position;
}

bool TrashHoldsAnything() {
  // Without a group manager or a trash group the answer is false. The result goes into the form
  // variable explo_etat_corbeille, both at the end of RebuildLists and through
  // SetExplorerTrashState.
  GroupMgr* mgr = TheGroupMgr();
  return mgr && mgr->Trash() && mgr->Trash()->CountMembers() > 0;
}

// The first byte of a Pascal string is its length and the text follows without a terminator, so
// the bytes 3, 'a', 'b', 'c' give "abc". An empty string gives an empty result.
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::string Indexed(int16_t list, int16_t item, const char* fallback) {
  unsigned char text[256];
  // An item that comes back empty is replaced by the English fallback, so that titles and folder
  // names are not blank when the string list lacks them.
  GetIndexedString(text, list, item);
  return text[0] ? Text(text) : std::string(fallback);
}

HierList* NewList(bool editable) {
  // The caller owns the new list and gives it back through FreeList. The list is set up before its
  // fields are changed, since InitHierList prepares the whole record. Of the explorer's lists just
  // the trash's is made with editable false.
  auto* list = new HierList;
  InitHierList(list, false, kTextLimit);
  list->displayMode = 1;
  list->editable = editable ? 1 : 0;
  return list;
}

void FreeList(HierList*& list) {
  if (!list) return;
  // The group manager has to let go of the list before its memory goes, or a later refresh would
  // write into a freed list. DisposeHierList then releases the contents and delete the record
  // itself. The member is passed by reference and set to null, so a second call does nothing.
  if (GroupMgr* mgr = TheGroupMgr()) mgr->UnregisterList(list);
  DisposeHierList(list);
  delete list;
  list = nullptr;
}

HierItem AppendItemLine(HierList* list, HierItem under, ObjectQ9* item) {
  // With a line given in under the item becomes its child, otherwise a top line. The item's icon
  // number is passed as the line's kind mark as well, which is why SelectedMark can be compared
  // with marks such as the form's or the method's.
  const unsigned char* name = item->GetNamePtr();
  HierItem line = under ? AppendHierListChild(list, under, name, item->GetIcon())
                        : AppendHierListTopItem(list, name, item->GetIcon());
  if (line) {
    // The line borrows the item and does not own it. Lines must therefore be refilled when items
    // go away, as RebuildLists does; ItemOfLine hands this same pointer back to the rest of the
    // window.
    Fields(line)->data = item;
    Fields(line)->icon = item->GetIcon();
    // An item that may not be renamed keeps its line closed to typing even though the list as a
    // whole is enterable.
    Fields(line)->enterable = item->IsRenamable() ? 1 : 0;
    Fields(line)->style = item->stateB;
  }
  return line;
}

// Null for a null line and also for a line that carries no item, such as a field, a folder, a
// database method or a line of the tables folder. Callers on those pages must look at the mark and
// the reference instead.
ObjectQ9* ItemOfLine(HierItem line) { return line ? static_cast<ObjectQ9*>(Fields(line)->data) : nullptr; }

// The method of a line of the tables folder: the table's trigger, or the form's method; 0 for none.
int16_t TableLineMethod(int16_t table, int16_t formNumber) {
  // A form number of 0 stands for the table itself, here and in the next two functions. For a form
  // the number is first turned into its position in the table's form list, and the entry at that
  // position holds the method's number.
  TbHandle descriptor = TableDescriptor(table);
  if (formNumber == 0) return descriptor ? DescriptorTriggerMethod(descriptor) : int16_t(0);
  TbHandle forms = TableFormList(descriptor);
  return TableFormAt(forms, FindTableForm(forms, formNumber)).method;
}
bool TableLineViewable(int16_t table, int16_t formNumber) {
  // Viewing and editing are asked separately: a component may let a method be seen and not
  // changed. UpdateExplorerButtons uses this answer for Open and TableLineOwn for Delete, and both
  // together for making a form's method.
  return formNumber ? ComponentLetsView(kTypeForm, formNumber) : ComponentLetsView(kStructureDescriptorType, table);
}
bool TableLineOwn(int16_t table, int16_t formNumber) {
  return formNumber ? ComponentLetsEdit(kTypeForm, formNumber) : ComponentLetsEdit(kStructureDescriptorType, table);
}

// Where an item's comment is kept: its resource type and number.
bool CommentPlace(ObjectQ9* item, TbTypeCode* type, int16_t* id) {
  // Ordinary forms and subtable forms share one comment type and are told apart by their numbers.
  // The outputs count just when the answer is true: a refused group has them filled in already,
  // and an unknown kind leaves them untouched.
  switch (item->GetKind()) {
    case kItemMethod: *type = kMethodComment; break;
    case kItemTable: *type = kTableComment; break;
    case kItemForm:
    case kItemSubForm: *type = kFormComment; break;
    case kItemGroup: *type = kGroupComment; break;
    default: return false;
  }
  *id = int16_t(item->Number());
  // Comments are kept by '#GRP' number: a component's number is of another type.
  if (item->GetKind() == kItemGroup && static_cast<ObjectQ9Group*>(item)->GetResourceType() != kGroupType) return false;
  // A group also needs a number above 0, as a comment is filed under that number. The other kinds
  // are accepted with the number they have.
  return item->GetKind() != kItemGroup || item->Number() > 0;
}

std::string LoadComment(ObjectQ9* item) {
  TbTypeCode type = 0;
  int16_t id = 0;
  // An empty text covers three cases alike: no item, an item that can have no comment, and one
  // that has none yet. The bytes are taken by the handle's size, since the stored comment has no
  // terminator.
  if (!item || !CommentPlace(item, &type, &id)) return {};
  TbHandle h = Get1PseudoResource(type, id);
  if (!h || !*h) return {};
  return std::string(*h, size_t(TbGetHandleSize(h)));
}

void StoreComment(ObjectQ9* item, const std::string& text) {
  TbTypeCode type = 0;
  int16_t id = 0;
  // The comparison with the stored text keeps an untouched comment from being marked as changed.
  // It matters because the callers store freely, at each change of page and at closing, whether or
  // not anything was typed.
  if (!item || !CommentPlace(item, &type, &id) || LoadComment(item) == text) return;
  if (TbHandle h = Get1PseudoResource(type, id)) {
    // Growing a handle can fail for lack of memory, so its size is read back before the copy;
    // without that check the copy would run past the old block. An emptied comment shrinks its
    // resource to 0 bytes and leaves it in place, while an empty text with no resource creates
    // none.
    TbSetHandleSize(h, int32_t(text.size()));
    if (TbGetHandleSize(h) != int32_t(text.size())) return;
    if (!text.empty()) std::memcpy(*h, text.data(), text.size());
    ChangedPseudoResource(h);
  } else if (!text.empty()) {
    AddNewPseudoResource(text.data(), int32_t(text.size()), type, id);
  }
}

std::string PreviewText(ObjectQ9* item) { return item ? item->DrawPreview() : std::string(); }

// The type names of the fields (string list 1101) by type code; item 1 is the alpha's, followed by
// its length.
constexpr int16_t kFieldTypeNames = 1101;
struct TypeName {
  uint8_t type;
  int16_t item;
  const char* fallback;
};
// Pairs a field's type code with its item in the string list; the two numberings differ, so type 9
// reads item 5 and type 8 reads item 4. A code without a row adds nothing, and the preview then
// ends after the colon.
constexpr TypeName kTypeNames[] = {{0, 1, "Alpha"},   {1, 3, "Real"},     {2, 2, "Text"},    {3, 9, "Picture"},
                                   {4, 6, "Date"},    {6, 8, "Boolean"},  {7, 10, "Subtable"}, {8, 4, "Integer"},
                                   {9, 5, "Long Integer"}, {11, 7, "Time"}, {30, 11, "BLOB"}};

}  // namespace

std::string DrawFieldPreview(int16_t table, int16_t field) {
  TbHandle descriptor = TableDescriptor(table);
  // Fields are numbered from 1 to the descriptor's count. Outside that range, or without a
  // descriptor, the text is empty, which also covers the table number 0 that
  // RefreshExplorerPreview passes when it found no table.
  if (!descriptor || field < 1 || field > DescriptorFieldCount(descriptor)) return {};
  unsigned char name[256];
  DescriptorFieldName(descriptor, field, name);
  const uint8_t type = DescriptorFieldType(descriptor, field);
  std::string text = Text(name) + " : ";
  for (const TypeName& t : kTypeNames)
    if (t.type == type) text += Indexed(kFieldTypeNames, t.item, t.fallback);
  // Type 0, the alpha, has its length added: a field City of 40 characters reads "City : Alpha 40"
  // with the fallback name, while a date field stops at "Birth : Date".
  if (type == 0) text += " " + std::to_string(FieldWord(descriptor, field, kFieldEntryAlphaLength));
  return text;
}

std::string DrawCommandPreview(int16_t command) {
  // The buffer starts as an empty Pascal string, so a number for which no name is written shows as
  // " : " and the number instead of whatever lay on the stack.
  unsigned char name[256] = {0};
  CommandName(command, name);
  return Text(name) + " : " + std::to_string(command);
}

std::string DrawConstantPreview(const std::string& name) {
  // The table is searched by a name of at most 31 characters, while the preview shows the name as
  // it was passed. The value starts as undefined, so a constant that is not found still goes
  // through the same conversion to text.
  unsigned char key[32];
  ToPString(name, key, 31);
  LangValue value{};
  value.tag = kLangUndefined;
  if (VQ9Variables* constants = NamedConstantTable()) constants->GetVariable(key, value);
  unsigned char text[256] = {0};
  ValueToText(value, kWholeValue, text, 255, 0);
  // Whether to quote is read from the tag before the value is disposed. A text constant holding
  // abc shows as its name, a colon and "abc" in quotes; a number shows without them.
  const bool quoted = value.tag == kLangShortString || value.tag == kLangText || value.tag == kLangFixedString;
  DisposeValue(value);
  return name + " : " + (quoted ? "\"" + Text(text) + "\"" : Text(text));
}

namespace {

// The user's explorer record ('expl', id minus the user's number): the window's rectangle (top, left,
// bottom, right), the lower part's mode, the page, the expanded window's rectangle, the splitter.
constexpr TbTypeCode kExplorerStateType = TbFourCC("expl");
constexpr int32_t kStateBytes = 22;
// Byte places within the record of 22: the window at 0 to 7, the mode at 8, the page at 10, the
// expanded rectangle at 12 to 19, the splitter at 20. Reading and saving both copy by these
// places, so a change must be made in both and in the record's size together.
constexpr int32_t kStateModeAt = 8, kStatePageAt = 10, kStateExpandedAt = 12, kStateSplitterAt = 20;
constexpr int16_t kDefaultPage = kPageForms, kCollapsedMode = 1, kExpandedMode = 2;

// The user's number with its sign turned, so user 3 has the record -3. Each user thus finds the
// window as that user left it, in a structure shared by several.
int16_t StateId() { return int16_t(-Installed<ApplicationServices>().currentUserId()); }

// What holds when no record is stored. The rectangles end before they begin, so OpenExplorer's
// test of the last place fails and the window keeps the place it gets without one. The mode is
// then expanded, the page the forms and the splitter where the form puts it.
struct StoredExplorer {
  TbRect window{0, 0, -1, -1};
  int16_t mode = kExpandedMode;
  int16_t page = kDefaultPage;
  TbRect expanded{0, 0, -1, -1};
  int16_t splitter = 0;
};

StoredExplorer ReadExplorerState() {
  StoredExplorer state;
  TbHandle h = Get1PseudoResource(kExplorerStateType, StateId());
  // A missing or short record gives the defaults as a whole. A longer one is read as far as the
  // known fields go.
  if (!h || !*h || TbGetHandleSize(h) < kStateBytes) return state;
  std::memcpy(&state.window, *h, 8);
  std::memcpy(&state.mode, *h + kStateModeAt, 2);
  std::memcpy(&state.page, *h + kStatePageAt, 2);
  std::memcpy(&state.expanded, *h + kStateExpandedAt, 8);
  std::memcpy(&state.splitter, *h + kStateSplitterAt, 2);
  // A record with an unknown mode opens collapsed, unlike a missing record, which opens expanded.
  // Past this line the mode is one of the two, as ApplyExplorerMode expects.
  if (state.mode != kCollapsedMode && state.mode != kExpandedMode) state.mode = kCollapsedMode;
  // An expanded rectangle narrower than the window cannot belong to it, so the window's own is
  // taken. With widths of 300 and 420 the stored 300 is dropped, and the height for expanding
  // comes from the window too.
  if (state.expanded.right - state.expanded.left < state.window.right - state.window.left) state.expanded = state.window;
  return state;
}

}  // namespace

void SaveExplorerState() {
  ExplorerWindow* explorer = TheExplorer();
  // Without an open window there is nothing to measure, and the stored record stays as it was.
  // CleanUp therefore has to call this while the window still counts as open.
  if (!explorer || !explorer->IsOpen()) return;
  uint8_t record[kStateBytes] = {};
  const TbRect window = explorer->GetWindowBounds();
  const int16_t page = explorer->Page(), splitter = explorer->SplitterPosition(), mode = explorer->Mode();
  // Collapsed, the window's height is the lists' only: the expanded one is kept as it was.
  const TbRect expanded = mode == kExpandedMode ? window : explorer->ExpandedBounds();
  std::memcpy(record, &window, 8);
  std::memcpy(record + kStateModeAt, &mode, 2);
  std::memcpy(record + kStatePageAt, &page, 2);
  std::memcpy(record + kStateExpandedAt, &expanded, 8);
  std::memcpy(record + kStateSplitterAt, &splitter, 2);
  if (TbHandle h = Get1PseudoResource(kExplorerStateType, StateId())) {
    // An existing record is brought to the present size before it is overwritten, which also
    // lengthens a shorter one. When the size cannot be had, the old record is left alone rather
    // than written past its end.
    TbSetHandleSize(h, kStateBytes);
    if (TbGetHandleSize(h) != kStateBytes) return;
    std::memcpy(*h, record, kStateBytes);
    ChangedPseudoResource(h);
  } else {
    AddNewPseudoResource(record, kStateBytes, kExplorerStateType, StateId());
  }
}

// The one explorer, or null. The constructor sets the pointer and the destructor clears it, so it
// can be non-null before the window has opened; callers that need the lists test IsOpen as well.
ExplorerWindow* TheExplorer() { return CurrentExplorerState().window; }

// Registers the object as the current explorer at once, before any window or list exists. Its
// lists are made later in AfterOpen, so nothing here may depend on them.
ExplorerWindow::ExplorerWindow() : VDialQ9(nullptr, kFormName, true) {
  // A document window, which the dialogs it opens come in front of.
  SetWindowType(5, true, true, true);
  SetTitle(Indexed(kExplorerTexts, kExplorerTitle, "Explorer"));
  CurrentExplorerState().window = this;
}

ExplorerWindow::~ExplorerWindow() {
  // The views of the shared lists are taken down first, while the method editor's lists they are
  // attached to are still held. The explorer's own five lists follow. The call does nothing when
  // the lists were not acquired, for instance when the window did not get as far as AfterOpen.
  ShareDesignLists(false);
  for (HierList** list : {&fGroups, &fTables, &fForms, &fMethods, &fTrash}) FreeList(*list);
  // Cleared just when it still names this object, so the end of one explorer cannot wipe out the
  // registration of another.
  if (CurrentExplorerState().window == this) CurrentExplorerState().window = nullptr;
}

HierList* ExplorerWindow::PageList(int16_t page) const {
  // The first five are the explorer's own lists, with items behind their lines. The commands and
  // the constants give the view that wraps a shared list, and the components a list refilled from
  // a shared one. The pointers are null until AfterOpen has made the lists.
  switch (page) {
    case kPageGroups: return fGroups;
    case kPageTables: return fTables;
    case kPageForms: return fForms;
    case kPageMethods: return fMethods;
    case kPageTrash: return fTrash;
    case kPageCommands: return fCommands;
    case kPageConstants: return fConstants;
    case kPageComponents: return fComponents;
    default: return nullptr;
  }
}

// The commands, constants and plug-ins are the method editor's lists, acquired for the explorer's
// opening and released at its closing; the explorer shows them through views of its own.
void ExplorerWindow::ShareDesignLists(bool acquire) {
  // Pairs a member of the window with the slot of the method editor's list it shows, so that one
  // loop can serve the commands and the constants for both acquiring and releasing.
  struct Shared {
    HierList* ExplorerWindow::*view;
    int16_t slot;
  };
  static constexpr Shared kShared[] = {{&ExplorerWindow::fCommands, kSlotCommandThemes},
                                       {&ExplorerWindow::fConstants, kSlotConstants}};
  // Keeps acquiring and releasing in pairs: asked twice for the same state, the second call does
  // nothing. Without it the destructor would release slots that were not acquired.
  if (acquire == fShared) return;
  fShared = acquire;
  // The components page holds lines of its own after the plug-ins': a list of the explorer's that
  // copies the shared one each time it is filled.
  if (acquire) {
    fComponents = new HierList;
    InitHierList(fComponents, false, kTextLimit);
    fComponents->displayMode = 1;
    // The plug-ins' list is borrowed, and is released rather than freed at closing. The list made
    // just above belongs to the explorer and is disposed there; confusing the two would free the
    // method editor's list.
    fPlugIns = ObjectsLists().Acquire(kSlotPlugInCommands);
  } else if (fComponents) {
    DisposeHierList(fComponents);
    delete fComponents;
    fComponents = nullptr;
    fPlugIns = nullptr;
    ObjectsLists().Release(kSlotPlugInCommands);
  }
  for (const Shared& shared : kShared) {
    HierList*& view = this->*shared.view;
    if (acquire) {
      view = new HierList;
      InitHierList(view, false, kTextLimit);
      view->displayMode = 1;
      // The view's one item is the hidden proxy that carries the shared list.
      AppendHierListTopItem(view, reinterpret_cast<const unsigned char*>("\x0c" "doNotDisplay"), 0);
      HierList* list = ObjectsLists().Acquire(shared.slot);
      if (list && IsValidHierList(list)) AttachHierListView(list, view);
    } else if (view) {
      // The view leaves the shared list before it is disposed, as that list can outlive the
      // explorer and must not go on naming a view whose memory is gone. The slot is released last,
      // once nothing here uses its list.
      DetachHierListView(view);
      DisposeHierList(view);
      delete view;
      view = nullptr;
      ObjectsLists().Release(shared.slot);
    }
  }
}

bool ExplorerWindow::BindAreas() {
  // The method pane is drawn by a callback and not from a variable. ShowLowerPane tells it which
  // method to draw through SetDrawnPreviewMethod, so that call has to come before the pane is
  // redrawn.
  BindAreaCallback(kMethodPane, MethodDrawnPreviewCallback);
  return true;
}

bool ExplorerWindow::AfterOpen() {
  // The design menus stay in the bar while the explorer is in front: its menu choices go to them.
  SetWindowMenuBarFlag(GetNativeWindow(), false);
  // Every list below is filled from the group manager, so the model is built first when no other
  // part of the design environment has done so.
  if (!TheGroupMgr()) BuildGroupMgr(false);
  fGroups = NewList(true);
  fTables = NewList(true);
  fForms = NewList(true);
  fMethods = NewList(true);
  fTrash = NewList(false);
  for (HierList* list : {fGroups, fTables, fForms, fMethods, fTrash}) SetHierListMultiSelectAllowed(list, true);
  // Has to come before RebuildLists: FillComponentsList gives up while the components list is
  // null, and BindExplorerLists skips the pages that have no list yet.
  ShareDesignLists(true);
  if (GroupMgr* mgr = TheGroupMgr()) {
    // The manager fills the groups list and the trash list itself when RebuildLists calls
    // RefreshLists. The tables, forms and methods lists are not given to it here, as the window's
    // Fill methods build them.
    mgr->RegisterList(fGroups);
    mgr->SetTrashList(fTrash);
  }
  RebuildLists();
  // The lists' lines are renamed in place.
  for (const PageObjects& p : kPages) SetObjectEnterable(p.list, p.page != kPageTrash && !p.sorted);
  // Fields are dragged from their list onto the structure window to make relations, and fields and
  // forms onto a form in the layout window, as fields and subforms.
  SetDialogObjectDragDrop(GetContext(), reinterpret_cast<const unsigned char*>("\x0d" "explo_lh_file"), true, false);
  SetDialogObjectDragDrop(GetContext(), reinterpret_cast<const unsigned char*>("\x0d" "explo_lh_form"), true, false);
  SetVariableLong("cShowb1", 1);
  SetVariableLong("cShowb2", 0);
  const StoredExplorer stored = ReadExplorerState();
  // The stored mode and rectangle are taken over before ApplyExplorerMode, which reads both. The
  // window is resized there just for the collapsed mode; opened expanded, it keeps the size
  // OpenExplorer gave it.
  fMode = stored.mode;
  fExpanded = stored.expanded;
  PlaceSplitter(stored.splitter);
  SetVariableLong("vlargeur", fExpanded.right - fExpanded.left);
  SetVariableLong("popup_value", 0);
  ApplyExplorerMode(fMode == kCollapsedMode);
  // A place kept from a narrower window still shows every page button whole.
  int16_t width = 0, height = 0;
  GetWindowSize(&width, &height);
  const int16_t buttons = int16_t(GetObjectRect(kPages[std::size(kPages) - 1].button).right + kCollapsedMargin);
  if (width < buttons) ResizeWindow(buttons, height);
  // The page asked for, else the user's last one (none remembered: the groups).
  const int16_t asked = std::exchange(CurrentExplorerState().page, int16_t(0));
  const int16_t remembered = asked ? asked : stored.page;
  // Quiet, because the buttons and the preview are brought up to date by the two calls that
  // follow; otherwise both would be worked out twice during opening.
  SwitchExplorerPage(remembered ? remembered : int16_t(kPageGroups), true);
  UpdateExplorerButtons();
  RefreshExplorerPreview();
  if (TbMenuHandle menu = TbGetMenuHandle(kExplorerMenu))
    if (const PageObjects* p = PageOf(fPage)) TbCheckMenuItem(menu, p->menuItem, true);
  SetTimer(kNoticeTicks, 0);
  return true;
}

// The splitter's position is its offset from where the form places it; the stored one is taken again
// as far as the objects around it allow.
void ExplorerWindow::PlaceSplitter(int16_t stored) {
  // The resizing behaviour is set before the splitter moves, since it decides how the objects
  // around it follow. Set afterwards, a stored offset would move the splitter and leave the lists
  // and buttons to the form's own settings.
  for (const PageObjects& p : kPages) FollowSplitter(p.list, kFollowsGrowing);
  for (const char* below : {"cinput", "coutput", "bNew", "bOpen", "bDel", "bRestore", "bProperties", "btNewGroup",
                            "btNewForm", "btNewMethod", "bplus", "cShowb1", "cShowb2"})
    FollowSplitter(below, kFollowsMoving);
  for (const char* pane : {"explo_preview", "explo_comment", kMethodPane}) FollowSplitter(pane, kFollowsGrowing);
  // The home is read before any move and is the zero of the stored offset. With the form placing
  // the splitter at 300, a stored -40 asks for 260; if it gets no further than 275, the offset
  // kept from then on is -25.
  fSplitterHome = GetObjectRect(kSplitter).top;
  fSplitter = 0;
  if (stored != 0) MoveSplitterBy(stored);
  SetVariableLong("vsplitterpos", fSplitter);
}

void ExplorerWindow::FollowSplitter(const char* variable, uint8_t resizing) {
  unsigned char name[32];
  ToPString(variable, name, 31);
  SetDialogObjectResizing(GetContext(), name, resizing);
}

void ExplorerWindow::MoveSplitterBy(int16_t offset) {
  unsigned char name[32];
  ToPString(kSplitter, name, 31);
  // The offset is relative to where the splitter stands now and not to its home. PlaceSplitter can
  // pass the stored value because the splitter is at home at that moment.
  MoveDialogSplitter(GetContext(), name, offset);
  SplitterMoved();
}

void ExplorerWindow::SplitterMoved() {
  // Reads back where the splitter really is instead of trusting the distance asked for. The same
  // step therefore serves a drag by the user and a move by code.
  fSplitter = int16_t(GetObjectRect(kSplitter).top - fSplitterHome);
  SetVariableLong("vsplitterpos", fSplitter);
}

void ExplorerWindow::SetExplorerMode(int16_t mode) {
  if (mode != kCollapsedMode && mode != kExpandedMode) return;
  // The same mode again just sets the button's title and the visibility of the objects anew; the
  // window keeps its size.
  if (mode == fMode) return ApplyExplorerMode(false);
  // The bounds are taken while the window is still expanded. After the mode changes, WindowResized
  // no longer records them, and the shrinking would otherwise cost the height to return to.
  if (fMode == kExpandedMode) fExpanded = GetWindowBounds();
  fMode = mode;
  ApplyExplorerMode(true);
  // Collapsing hid the lower panes and the two choice buttons, and ApplyExplorerMode brings back
  // just the splitter. These calls show the rest again, with the pane that fits the present
  // selection.
  if (fMode == kExpandedMode) {
    UpdateExplorerButtons();
    RefreshExplorerPreview();
  }
}

void ExplorerWindow::ApplyExplorerMode(bool resize) {
  const bool expanded = fMode == kExpandedMode;
  SetVariableLong("plus", expanded ? 1 : 0);
  // The title names what a click will do and not the present state: Less while expanded, More
  // while collapsed. The variable plus holds the state itself, and ObjectClicked reads it to
  // choose the other mode.
  SetObjectTitle("bplus", true, Indexed(kExplorerTexts, expanded ? kFewerTitle : kMoreTitle, expanded ? "Less" : "More"));
  if (!expanded)
    for (const char* pane : {"explo_preview", "explo_comment", kMethodPane, "cShowb1", "cShowb2"}) SetObjectVisible(pane, false);
  SetObjectVisible(kSplitter, expanded);
  if (!resize) return;
  int16_t width = 0, height = 0;
  GetWindowSize(&width, &height);
  // Collapsed, the window ends below the buttons; expanded, it takes its last expanded height again.
  const TbRect buttons = GetObjectRect("bplus");
  const int16_t lower = int16_t(fExpanded.bottom - fExpanded.top);
  const int16_t collapsedHeight = int16_t(buttons.bottom + kCollapsedMargin);
  // A kept height serves when it is greater than the collapsed one. With the buttons ending at 242
  // the collapsed height is 250: a kept 400 is used as it is, and a kept 200 is replaced by 538.
  // The width stays the same either way.
  if (expanded) height = lower > collapsedHeight ? lower : kExpandedHeight;
  else height = collapsedHeight;
  ResizeWindow(width, height);
}

void ExplorerWindow::WindowResized(int16_t) {
  // Sizes taken while collapsed are left out on purpose; recording them would replace the height
  // that expanding has to restore.
  if (fMode == kExpandedMode) {
    fExpanded = GetWindowBounds();
    SetVariableLong("vlargeur", fExpanded.right - fExpanded.left);
  }
}

int16_t ExplorerWindow::PopUpBelow(const char* button, int16_t menuId, const std::vector<int16_t>& disabled) {
  // Gives the number of the chosen item, or 0 when the menu is missing or nothing was chosen.
  // Callers treat 0 as a cancelled command.
  TbMenuHandle menu = MenuFromResource(menuId);
  if (!menu) return 0;
  for (int16_t item : disabled) TbDisableMenuItem(menu, item);
  const TbRect place = GetObjectRect(button);
  const TbRect window = GetWindowBounds();
  // The object's rectangle is relative to the window, so the window's corner is added to get a
  // place on the screen. The answer holds the menu in its high word and the item in its low word,
  // and the menu can be disposed as soon as the answer is there.
  const int32_t choice = TbPopUpMenuSelect(menu, int16_t(window.top + place.bottom), int16_t(window.left + place.left), 1);
  TbDisposeMenu(menu);
  const int16_t item = int16_t(choice & 0xFFFF);
  SetVariableLong("popup_value", item);
  return item;
}

void ExplorerWindow::NewGroupPopUp() {
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr) return;
  ObjectQ9* selected = SelectedItem();
  std::vector<int16_t> disabled;
  // Item 3 makes a form and needs a table behind the selected item, so it is disabled when there
  // is none. Item 2 makes a table and is disabled while no design process runs.
  if (TableOfItem(selected) == 0) disabled.push_back(3);  // a form is the selected table's
  if (!DesignProcessRunning()) disabled.push_back(2);
  const int16_t kind = PopUpBelow("btNewGroup", kNewObjectMenu, disabled);
  if (kind <= 0) return;
  // The selected group (or the selected item's) holds what is made.
  ObjectQ9* holder = selected && !selected->InTrash() && selected != mgr->Trash() ? selected : nullptr;
  switch (kind) {
    case 1:
      // The current group is set before the object is made, since the new object is filed under
      // it. A selection within the trash, or the trash itself, gives no holder, which keeps a new
      // object from landing there.
      mgr->SetCurrentGroup(holder, -1);
      NewGroupCommand();
      return;
    case 2:
      mgr->SetCurrentGroup(holder, kItemTable);
      NewTableInDesignProcess();
      break;
    case 3:
      mgr->SetCurrentGroup(holder, kItemForm);
      NewFormOfTable(TableOfItem(selected), true);
      break;
    case 4:
      mgr->SetCurrentGroup(holder, kItemMethod);
      NewProjectMethod(true);
      break;
    default: return;
  }
  // Whatever the manager has postponed is carried out before the lists are refilled and the
  // buttons follow. The group case returned earlier and leaves this to the command it called.
  mgr->FlushRefresh();
  RebuildLists();
  UpdateExplorerButtons();
  RefreshExplorerPreview();
}

int16_t ExplorerWindow::NewFormTable() const {
  // Tries three sources in turn: the table of the selected item, the table holding a selected
  // subtable line, then table 1 when no item is selected. The answer 0 means a form cannot be made
  // here, and UpdateExplorerButtons disables the pop-up's button on it.
  if (const int16_t table = TableOfItem(SelectedItem())) return table;
  // A subtable's line: the table that holds it.
  if (HierList* list = fPage == kPageForms ? CurrentList() : nullptr) {
    UpdateHierListLines(list);
    HierItem line = GetHierListSelectedItem(list);
    // A subtable's line carries no item, but its parent line is the table's and does. Without this
    // step a selected subtable line would look like no selection and the form would go to table 1.
    if (line && Fields(line)->kind == kFieldKind && Fields(line)->parent)
      if (const int16_t table = TableOfItem(ItemOfLine(Fields(line)->parent))) return table;
  }
  // With no table chosen the structure's first takes the form.
  return SelectedItem() == nullptr && DescriptorTableCount() > 0 ? int16_t(1) : int16_t(0);
}

void ExplorerWindow::NewFormPopUp() {
  // The table is settled before the pop-up is shown, so the choice applies to the selection the
  // user saw when pressing the button.
  const int16_t table = NewFormTable();
  const int16_t choice = PopUpBelow("btNewForm", kNewFormMenu, {});
  if (choice <= 0 || table <= 0) return;
  if (GroupMgr* mgr = TheGroupMgr()) mgr->SetCurrentGroup(nullptr, kItemForm);
  // Item 1 passes true and any other item false, the same flag with which the groups page's pop-up
  // makes its form.
  NewFormOfTable(table, choice == 1);
  if (GroupMgr* mgr = TheGroupMgr()) mgr->FlushRefresh();
  RebuildLists();
  UpdateExplorerButtons();
  RefreshExplorerPreview();
}

void ExplorerWindow::NewMethodPopUp() {
  const int16_t choice = PopUpBelow("btNewMethod", kNewMethodMenu, {});
  if (choice == 1) NewFromExplorer();
  // The wizard is the shell's: the toolbar's message reaches it.
  else if (choice == 2) Installed<DesignToolbarServices>().carryOut(kMessageWebServicesWizard, 0);
}

void ExplorerWindow::TimerFired(int16_t) {
  // The names are loaded first, then the notices of other designers are applied, and last the
  // model is compared with the structure. The lists are refilled at the end just when that
  // comparison reports a change, so an idle tick leaves the window alone.
  LoadMethodNameList();
  ApplyExplorerNotices();
  if (TheGroupMgr() && TheGroupMgr()->SyncWithStructure()) ExplorerModelChanged();
}

void ExplorerWindow::CleanUp() {
  if (TbMenuHandle menu = TbGetMenuHandle(kExplorerMenu))
    if (const PageObjects* p = PageOf(fPage)) TbCheckMenuItem(menu, p->menuItem, false);
  // A comment still being shown is stored here, as closing need not send a click that would do it.
  // CommentItem finds its object through the list's selection, so this must run while the lists
  // exist.
  if (GetVariableLong("cShowb2") == 1) StoreComment(CommentItem(), GetVariableLongText("explo_comment"));
  SaveExplorerState();
}

void ExplorerWindow::FillTablesList() {
  ClearHierList(fTables);
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr) return;
  for (ObjectQ9* item : *mgr->GetKindList(kItemTable)) {
    if (item->InTrash()) continue;
    HierItem line = AppendItemLine(fTables, nullptr, item);
    // Table items count from 0 and descriptors from 1, so the item with index 4 belongs to table
    // 5. The same step of one recurs wherever an item's table is handed to a function that takes a
    // table number.
    TbHandle descriptor = TableDescriptor(int16_t(static_cast<ObjectQ9Table*>(item)->TableIndex() + 1));
    for (int16_t f = 1; line && f <= DescriptorFieldCount(descriptor); ++f) {
      unsigned char name[256];
      DescriptorFieldName(descriptor, f, name);
      if (HierItem field = AppendHierListChild(fTables, line, name, kFieldKind))
        Fields(field)->reference = f;
    }
  }
}

void ExplorerWindow::FillFormsList() {
  ClearHierList(fForms);
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr) return;
  for (ObjectQ9* table : *mgr->GetKindList(kItemTable)) {
    if (table->InTrash()) continue;
    HierItem line = AppendItemLine(fForms, nullptr, table);
    const int16_t index = static_cast<ObjectQ9Table*>(table)->TableIndex();
    // The forms of all tables are in one list, so it is gone through for each table and filtered
    // by the table's index. Forms in the trash are left out, as they are shown on the trash page.
    for (ObjectQ9* form : *mgr->GetKindList(kItemForm))
      if (line && !form->InTrash() && form->GetKind() == kItemForm && static_cast<ObjectQ9Form*>(form)->TableIndex() == index)
        AppendItemLine(fForms, line, form);
    // Each subtable field after the table's forms, its subtable's forms beneath.
    TbHandle descriptor = TableDescriptor(int16_t(index + 1));
    for (int16_t field = 1; line && field <= DescriptorFieldCount(descriptor); ++field) {
      if (FieldType(descriptor, field) != kFieldSubtable) continue;
      unsigned char name[256];
      DescriptorFieldName(descriptor, field, name);
      // Makes room for a tab before the name: the bytes 4, "Line" become 5, tab, "Line". The
      // source and the target overlap, which is why memmove is used and not memcpy.
      std::memmove(name + 2, name + 1, name[0]);
      name[1] = '\t';
      name[0] = uint8_t(name[0] + 1);
      HierItem subtable = AppendHierListChild(fForms, line, name, kFieldKind);
      if (!subtable) break;
      // The field's number with its sign turned: field 3 gets -3, and beneath it come the subtable
      // forms whose field index is 2, as items count fields from 0. The tables page gives its
      // field lines the positive number.
      Fields(subtable)->reference = -field;
      for (ObjectQ9* form : *mgr->GetKindList(kItemSubForm))
        if (!form->InTrash() && form->GetKind() == kItemSubForm &&
            static_cast<ObjectQ9SubForm*>(form)->TableIndex() == index &&
            static_cast<ObjectQ9SubForm*>(form)->FieldIndex() == field - 1)
          AppendItemLine(fForms, subtable, form);
    }
  }
}

void ExplorerWindow::FillMethodsList() {
  ClearHierList(fMethods);
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr) return;
  unsigned char title[256];
  // The database methods by kind, from the names of their list, in a folder of their own.
  ToPString(Indexed(kDatabaseMethodNames, 1, "Database Methods"), title);
  if (HierItem databaseFolder = AppendHierListTopItem(fMethods, title, kFolderKind)) {
    Fields(databaseFolder)->reference = kDatabaseFolderReference;
    for (int16_t kind = 1; kind <= kDatabaseMethodCount; ++kind) {
      unsigned char name[256];
      // Item 1 of the list is the folder's title, so the method of kind 1 has its name in item 2.
      // The first empty name ends the folder, even when fewer than ten kinds have been shown.
      GetIndexedString(name, kDatabaseMethodNames, int16_t(kind + 1));
      if (name[0] == 0) break;
      if (HierItem line = AppendHierListChild(fMethods, databaseFolder, name, kDatabaseMethodMark))
        Fields(line)->reference = kind;
    }
  }
  ToPString(Indexed(kExplorerTexts, kProjectMethodsFolder, "Project Methods"), title);
  HierItem folder = AppendHierListTopItem(fMethods, title, kFolderKind);
  if (!folder) return;
  for (ObjectQ9* item : *mgr->GetKindList(kItemMethod))
    if (!item->InTrash() && item->GetNamePtr()[0] > 0) AppendItemLine(fMethods, folder, item);
  // The project methods are unfolded at every fill. The other two folders stay closed unless
  // RebuildLists finds that they were open before.
  SetHierListItemExpanded(folder, fMethods, true);
  // The tables with their triggers, their forms beneath with the forms' methods; the lines carry no
  // item, so that nothing of the table or the form but its methods is reached from them.
  ToPString(Indexed(kExplorerTexts, kTableMethodsFolder, "Tables"), title);
  HierItem tables = AppendHierListTopItem(fMethods, title, kFolderKind);
  if (!tables) return;
  Fields(tables)->reference = kTablesFolderReference;
  for (ObjectQ9* item : *mgr->GetKindList(kItemTable)) {
    if (item->InTrash()) continue;
    const int16_t table = int16_t(static_cast<ObjectQ9Table*>(item)->TableIndex() + 1);
    const int16_t mark = TableLineViewable(table, 0) ? kTableMethodsMark : kTableMethodsProtected;
    HierItem line = AppendHierListChild(fMethods, tables, item->GetNamePtr(), mark);
    if (!line) return;
    // The table's number is the reference of its own line, and a form's line below holds the
    // form's number. SelectedTableMethodLine puts the pair together again from the line and its
    // parent.
    Fields(line)->reference = table;
    Fields(line)->icon = mark;
    for (const TableFormEntry& form : TableForms(table)) {
      if (form.InTrash() || (TheModuleMgr() && !TheModuleMgr()->IsObjectListed(kTypeForm, form.formNumber))) continue;
      unsigned char name[256];
      ToPString(form.name, name, size_t(kLongestObjectName));
      const int16_t formMark = TableLineViewable(table, form.formNumber) ? kFormMethodMark : kFormMethodProtected;
      if (HierItem formLine = AppendHierListChild(fMethods, line, name, formMark)) {
        Fields(formLine)->reference = form.formNumber;
        Fields(formLine)->icon = formMark;
        // Just the forms that may be edited here accept a new name in place. The table lines of
        // this folder are not opened to typing by this method.
        Fields(formLine)->enterable = TableLineOwn(table, form.formNumber) ? 1 : 0;
      }
    }
  }
}

bool ExplorerWindow::SelectedTableMethodLine(int16_t* table, int16_t* formNumber) const {
  // The outputs are written when the answer is true and left alone otherwise. A form line with
  // reference 4 under a table line with reference 2 gives table 2 and form 4; the table line
  // itself gives table 2 and form 0. Later steps use that 0 to choose the trigger.
  if (fPage != kPageMethods || !fMethods) return false;
  UpdateHierListLines(fMethods);
  HierItem line = GetHierListSelectedItem(fMethods);
  if (!line) return false;
  const int16_t mark = Fields(line)->kind;
  if (mark == kTableMethodsMark || mark == kTableMethodsProtected) {
    *table = int16_t(Fields(line)->reference);
    *formNumber = 0;
    return true;
  }
  if ((mark == kFormMethodMark || mark == kFormMethodProtected) && Fields(line)->parent) {
    *table = int16_t(Fields(Fields(line)->parent)->reference);
    *formNumber = int16_t(Fields(line)->reference);
    return true;
  }
  return false;
}

ObjectQ9* ExplorerWindow::CommentItem() const {
  // The lines of the tables folder carry no item, so the form or the table is looked up in the
  // model by its number; the comment shown is then that of the form or table, not of its method.
  // Elsewhere the selected line's own item is used, which can be null.
  int16_t table = 0, form = 0;
  if (GroupMgr* mgr = TheGroupMgr(); mgr && SelectedTableMethodLine(&table, &form))
    return form ? mgr->FindByKindAndId(kItemForm, form) : mgr->FindByKindAndId(kItemTable, table);
  return fPage == kPageComponents ? SelectedComponentItem() : SelectedItem();
}

void ExplorerWindow::FillComponentsList() {
  if (!fComponents) return;
  if (fPlugIns && IsValidHierList(fPlugIns)) {
    // Sorted before it is copied, as the copy takes over the order it finds. The components' own
    // lines are added after the plug-ins', so the sorting does not mix the two.
    SortHierList(fPlugIns, true);
    CopyHierList(fPlugIns, fComponents);
  } else {
    ClearHierList(fComponents);
  }
  if (GroupMgr* mgr = TheGroupMgr()) mgr->FillComponentList(fComponents);
  MarkHierListChanged(fComponents);
}

void ExplorerWindow::RebuildLists() {
  // While this count is above 0, ExplorerModelChanged, ApplyExplorerNotices and
  // RefreshableExplorer leave the lists alone. Bringing the model up to date can report changes,
  // and each report would start another refill in the middle of this one. Being a count, it also
  // bears nested calls. The method must reach its last line, so an early return added here has to
  // lower the count too.
  ++CurrentExplorerState().listRefreshes;
  // The lines go away with the refill: their items are found again by identity.
  std::vector<std::pair<HierList*, std::vector<ObjectQ9*>>> kept;
  for (HierList* list : {fGroups, fTables, fForms, fMethods, fTrash})
    if (list) kept.emplace_back(list, SelectedItems(list));
  if (GroupMgr* mgr = TheGroupMgr()) {
    // The model is compared with the structure before the lists are drawn from it, or new tables
    // and forms would be missing until the next refresh. RefreshLists then fills the groups and
    // the trash.
    mgr->SyncWithStructure();
    mgr->RefreshLists();
  }
  // The expanded lines of the explorer's own lists open again after their refill: a line with an item by
  // the item, a folder by its reference.
  struct Opened {
    HierList* list;
    std::vector<std::pair<void*, int32_t>> lines;
  };
  std::vector<Opened> opened;
  // Just the lines of the top level are looked at, by following each line's next neighbour. An
  // opened subtable, or a table opened inside the tables folder, is therefore closed again after a
  // refill.
  for (HierList* list : {fTables, fForms, fMethods}) {
    if (!list) continue;
    Opened o{list, {}};
    for (HierItem line = list->firstItem; line; line = Fields(line)->next)
      if (IsHierListItemExpanded(line, list)) o.lines.emplace_back(Fields(line)->data, Fields(line)->reference);
    opened.push_back(std::move(o));
  }
  FillTablesList();
  FillFormsList();
  FillMethodsList();
  FillComponentsList();
  // A line with an item matches by the item's address, which is compared and not followed, so an
  // item gone since then does no more than find no line. Lines without an item need the reference
  // too: all folders carry null, and 0, -1 and -2 keep them apart.
  for (const Opened& o : opened)
    for (HierItem line = o.list->firstItem; line; line = Fields(line)->next)
      for (const auto& [data, reference] : o.lines)
        if (Fields(line)->data == data && (data || Fields(line)->reference == reference))
          SetHierListItemExpanded(line, o.list, true);
  // The selection comes back for the lines that carry items. A selected field, folder, database
  // method or trigger line has none and is not selected again, which is why callers bring the
  // buttons and the preview up to date afterwards.
  for (auto& [list, items] : kept) {
    UpdateHierListLines(list);
    for (ObjectQ9* item : items)
      if (HierItem line = FindHierListItemByKindAndData(list, item, kAnyHierKind))
        SelectHierListItem(list, line, true, nullptr);
    MarkHierListChanged(list);
  }
  // Each form variable holds the reference of its page's list, so the objects show the refilled
  // lists from here on. Pages whose list is not made yet are passed over.
  BindExplorerLists();
  SetVariableLong("explo_etat_corbeille", TrashHoldsAnything() ? 1 : 0);
  --CurrentExplorerState().listRefreshes;
}

void ExplorerWindow::BindExplorerLists() {
  for (const PageObjects& p : kPages)
    if (HierList* list = PageList(p.page)) SetVariableLong(p.list, int32_t(HierListReference(list)));
}

void ExplorerWindow::SwitchExplorerPage(int16_t page, bool quiet) {
  // Two page numbers lead to the tables. They are made one here, so that the table of pages and
  // the comparisons with fPage have to know a single number.
  if (page == kPageTablesToo) page = kPageTables;
  const PageObjects* shown = PageOf(page);
  if (!shown) return;
  TbMenuHandle menu = TbGetMenuHandle(kExplorerMenu);
  // The mark is taken from the old page's item while fPage still names it; after the next
  // assignment the old item could no longer be found.
  if (const PageObjects* old = PageOf(fPage); old && menu) TbCheckMenuItem(menu, old->menuItem, false);
  fPage = page;
  for (const PageObjects& p : kPages) {
    // Goes through all the pages, so that exactly one list is visible and one button is down
    // whatever was shown before.
    SetObjectVisible(p.list, p.page == page);
    SetVariableLong(p.button, p.page == page ? 1 : 0);
  }
  HierList* list = CurrentList();
  if (list) {
    SetVariableLong(shown->list, int32_t(HierListReference(list)));
    // The shared lists come in their builders' order; the explorer shows them by name.
    if (page == kPageComponents) FillComponentsList();
    if (HierList* source = shown->sorted && page != kPageComponents && list->lastAdded
                               ? Fields(list->lastAdded)->subList
                               : nullptr;
        source && IsValidHierList(source)) {
      // The view has a single line, the proxy, whose sublist is the shared list; that is the list
      // to sort. Sorting the view would order one hidden line. As the list is shared, its other
      // views are marked as changed as well.
      SortHierList(source, true);
      // The proxy names the list's first item, which the sorting may have changed.
      DetachHierListView(list);
      AttachHierListView(source, list);
      MarkHierListViewsChanged(source);
    }
    MarkHierListChanged(list);
  }
  SetVariableLong("vPage", page);
  if (menu) TbCheckMenuItem(menu, shown->menuItem, true);
  if (!quiet) {
    UpdateExplorerButtons();
    RefreshExplorerPreview();
  }
}

ObjectQ9* ExplorerWindow::SelectedItem() const {
  HierList* list = OwnPage(fPage) ? CurrentList() : nullptr;
  if (!list) return nullptr;
  // The selection is read after the list has brought its lines up to date, as changes may have
  // been made since the last drawing. On the pages with shared lists the answer is null, since
  // their lines carry no model item.
  UpdateHierListLines(list);
  return ItemOfLine(GetHierListSelectedItem(list));
}

ObjectQ9* ExplorerWindow::SelectedComponentItem() const {
  HierList* list = fPage == kPageComponents ? CurrentList() : nullptr;
  if (!list) return nullptr;
  UpdateHierListLines(list);
  HierItem line = GetHierListSelectedItem(list);
  // Only the lines under a component's carry items; the plug-ins' lines carry none.
  HierItem top = line;
  while (top && Fields(top)->parent) top = Fields(top)->parent;
  return top && Fields(top)->icon == kIconComponent ? ItemOfLine(line) : nullptr;
}

int16_t ExplorerWindow::ExplorerCanEditInPlace() const {
  // Gives the number of the method to draw in the method pane, or 0 for the ordinary preview. The
  // lines without items are tried first, because the item lookup further down would find nothing
  // for them.
  if (int16_t table = 0, form = 0; SelectedTableMethodLine(&table, &form)) {
    const int16_t method = TableLineMethod(table, form);
    return method > 0 && TableLineViewable(table, form) ? method : int16_t(0);
  }
  if (fPage == kPageMethods && SelectedMark() == kDatabaseMethodMark) {
    const int16_t number = DatabaseMethodNumber(int16_t(SelectedReference()));
    // A database method without code has 0 or -1 in its table, and both come out as 0 here.
    return number > 0 ? number : int16_t(0);
  }
  ObjectQ9* item = fPage == kPageComponents ? SelectedComponentItem() : SelectedItem();
  if (!item || item->GetKind() != kItemMethod) return 0;
  // In the trash a method is not opened, but its code is still shown.
  if (fPage == kPageTrash) return int16_t(item->Number());
  const bool page = fPage == kPageMethods || fPage == kPageGroups || fPage == kPageComponents;
  return page && item->IsViewable() ? int16_t(item->Number()) : int16_t(0);
}

int16_t ExplorerWindow::SelectedMark() const {
  HierList* list = CurrentList();
  if (!list) return 0;
  UpdateHierListLines(list);
  HierItem line = GetHierListSelectedItem(list);
  // The kind mark is given when the line is made and says what sort of line it is. SelectedIcon
  // reads another field of the same line, and the two can differ, so a test must use the one its
  // mark was stored in.
  return line ? Fields(line)->kind : int16_t(0);
}

int32_t ExplorerWindow::SelectedIcon() const {
  HierList* list = CurrentList();
  if (!list) return 0;
  UpdateHierListLines(list);
  HierItem line = GetHierListSelectedItem(list);
  return line ? Fields(line)->icon : 0;
}

int32_t ExplorerWindow::SelectedReference() const {
  HierList* list = CurrentList();
  if (!list) return 0;
  UpdateHierListLines(list);
  HierItem line = GetHierListSelectedItem(list);
  // The meaning depends on the page and the mark: a field's number, the kind of a database method,
  // a table or form number, a command's number. Check the mark before using it; 0 can mean both no
  // selection and a line without a reference.
  return line ? Fields(line)->reference : 0;
}

bool ExplorerWindow::SelectedFormPlace(int16_t* table, int16_t* position, TbHandle* subtableForms) const {
  if (fPage != kPageForms) return false;
  ObjectQ9* item = SelectedItem();
  if (!item || !IsFormKind(item->GetKind())) return false;
  auto* form = static_cast<ObjectQ9Form*>(item);
  *table = int16_t(form->TableIndex() + 1);
  *position = int16_t(form->FormIndex() + 1);
  // Filled for a subtable's form and null for a table's own form, so callers fall back to the
  // table's form list on null. Table and position count from 1, one more than the item's own
  // indexes.
  if (subtableForms) *subtableForms = item->GetKind() == kItemSubForm ? form->FormList() : nullptr;
  return true;
}

void ExplorerWindow::UpdateExplorerButtons() {
  const std::vector<ObjectQ9*> selected = OwnPage(fPage) ? SelectedItems(CurrentList()) : std::vector<ObjectQ9*>{};
  // A single item, or null for none or several. The buttons that make sense for one object depend
  // on it, while Delete and Open on the methods page go through the whole selection.
  ObjectQ9* item = selected.size() == 1 ? selected.front() : nullptr;
  const int16_t mark = SelectedMark();
  const bool folder = mark == kFolderKind;
  bool create = false, open = false, remove = false, properties = false, comment = false;
  bool input = false, output = false, isInput = false, isOutput = false;
  switch (fPage) {
    case kPageGroups: {
      create = true;
      bool notInComponent = false, methodOrForm = false;
      ComputeSelectionState(&remove, &open, &notInComponent, &methodOrForm);
      // With no item selected the computed permissions are dropped, so that Open and Delete do not
      // stay enabled over an empty selection.
      if (selected.empty()) open = remove = false;
      properties = open && item && item->GetKind() == kItemMethod;
      comment = item != nullptr && !IsToolkitKind(item->GetKind());  // the toolkit's objects have no comment
      break;
    }
    case kPageTables:
      create = true;
      comment = item != nullptr;
      if (item && item->GetKind() == kItemTable) {
        open = item->IsViewable();
        remove = item->CanMoveToTrash();
      } else {
        open = mark == kFieldKind;  // a field opens its properties
      }
      break;
    case kPageForms: {
      int16_t table = 0, position = 0;
      if (!item || !IsFormKind(item->GetKind())) {
        create = open = !item || item->IsViewable();
        break;
      }
      create = true;
      comment = true;
      open = input = output = item->IsViewable();
      remove = item->CanMoveToTrash();
      if (TbHandle subtableForms = nullptr; SelectedFormPlace(&table, &position, &subtableForms)) {
        TbHandle forms = subtableForms ? subtableForms : TableFormList(TableDescriptor(table));
        isInput = FormListRole(forms, true) == position;
        isOutput = FormListRole(forms, false) == position;
      }
      // A form in use as the table's input or output form cannot be deleted from here; the user
      // gives the role to another form first. With the input position at 2, Delete is disabled for
      // the second form of the list.
      if (isInput || isOutput) remove = false;
      break;
    }
    case kPageMethods:
      if (int16_t table = 0, form = 0; SelectedTableMethodLine(&table, &form)) {
        // A table's trigger, a form's method: opened when there is one, made when there is none.
        const int16_t method = TableLineMethod(table, form);
        const bool viewable = TableLineViewable(table, form), own = TableLineOwn(table, form);
        comment = true;
        open = viewable && method > 0;
        // Making a method is offered just where there is none yet. A table that may be viewed
        // allows a trigger to be made, while a form must also be editable here. With a method
        // number above 0, Open takes over.
        create = viewable && method == 0 && (form == 0 || own);
        remove = own && method > 0;
        break;
      }
      if (mark == kDatabaseMethodMark) {
        const int16_t number = DatabaseMethodNumber(int16_t(SelectedReference()));
        // Open is enabled even without code, because opening such a line makes the method first.
        // The comment and Delete need an existing one, so both of the values for none are
        // excluded.
        open = true;
        comment = remove = number != 0 && number != -1;
        break;
      }
      if (folder) {
        // Reference 0 is the folder of the project methods, where New makes a project method. The
        // other two folders have negative references and offer nothing to make.
        create = SelectedReference() == 0;
        break;
      }
      comment = !selected.empty();
      create = item && item->GetKind() == kItemMethod;
      open = !selected.empty();
      remove = !selected.empty();
      // One method that may not be viewed, or not moved, withdraws the command for the whole
      // selection, so a command is not carried out in part because of permissions.
      for (ObjectQ9* s : selected) {
        open = open && s->IsViewable();
        remove = remove && s->CanMoveToTrash();
      }
      properties = item && item->GetKind() == kItemMethod && item->IsViewable();
      break;
    case kPageCommands: open = mark == kMarkCommand; break;
    case kPageComponents:
      comment = mark != 0 && mark != kMarkPlugInCommand && mark != kMarkPlugInTheme && mark != kMarkPlugIn;
      break;
    case kPageTrash:
      open = !selected.empty();  // Open here takes them out of the trash
      comment = item != nullptr;
      break;
    default: break;
  }
  // Kept for the places that cannot read it from the button: a double click on the preview, and
  // the pop-up menus of a form and of a method.
  fOpenAllowed = open;
  fCommentPossible = comment;
  EnableObject("bNew", create);
  EnableObject("bOpen", open);
  EnableObject("bDel", remove);
  EnableObject("bProperties", properties);
  SetObjectVisible("bNew", fPage != kPageTrash && fPage != kPageGroups && fPage != kPageForms && fPage != kPageMethods);
  // Their pop-ups take New's place on the forms and methods pages.
  SetObjectVisible("btNewForm", fPage == kPageForms);
  EnableObject("btNewForm", fPage == kPageForms && create && NewFormTable() > 0);
  SetObjectVisible("btNewMethod", fPage == kPageMethods);
  EnableObject("btNewMethod", fPage == kPageMethods && create);
  SetObjectVisible("bRestore", fPage == kPageTrash);
  EnableObject("bRestore", fPage == kPageTrash && !selected.empty());
  SetObjectVisible("bOpen", fPage != kPageTrash);
  SetObjectVisible("bDel", fPage != kPageTrash);
  SetObjectVisible("bProperties", fPage != kPageTrash);
  SetObjectVisible("cinput", fPage == kPageForms);
  SetObjectVisible("coutput", fPage == kPageForms);
  EnableObject("cinput", input);
  EnableObject("coutput", output);
  // The boxes are set from the form list at each update, so after a click they show what is stored
  // and not what was clicked.
  SetVariableLong("cinput", isInput ? 1 : 0);
  SetVariableLong("coutput", isOutput ? 1 : 0);
  // The comment is chosen only where the item has one to show.
  EnableObject("cShowb2", comment);
  SetObjectVisible("cShowb1", fMode == kExpandedMode);
  SetObjectVisible("cShowb2", fMode == kExpandedMode);
  SetObjectVisible("btNewGroup", fPage == kPageGroups);
  EnableObject("btNewGroup", fPage == kPageGroups && create);
  // When the new selection can have no comment, the choice goes back to the preview.
  // RefreshExplorerPreview reads the same variable and would otherwise show an empty comment pane,
  // so the buttons are updated before the preview.
  if (!comment && GetVariableLong("cShowb2") == 1) {
    SetVariableLong("cShowb1", 1);
    SetVariableLong("cShowb2", 0);
  }
}

void ExplorerWindow::ShowLowerPane(const char* pane, int16_t method) {
  const bool expanded = fMode == kExpandedMode;
  // The drawn method is set before its pane can be shown, and to 0 for the other panes. At most
  // one of the three panes is visible, and none while collapsed. The variable explo_item_visible
  // holds the pane's name, or an empty text for the method pane.
  SetDrawnPreviewMethod(method);
  SetObjectVisible("explo_preview", expanded && std::strcmp(pane, "explo_preview") == 0);
  SetObjectVisible(kMethodPane, expanded && std::strcmp(pane, kMethodPane) == 0);
  SetObjectVisible("explo_comment", expanded && std::strcmp(pane, "explo_comment") == 0);
  SetVariableText("explo_item_visible", std::strcmp(pane, kMethodPane) == 0 ? "" : pane);
}

void ExplorerWindow::ShowExplorerComment(ObjectQ9* item) {
  ShowLowerPane("explo_comment", 0);
  SetVariableLongText("explo_comment", LoadComment(item));
}

void ExplorerWindow::ShowMethodPreview(int16_t method) {
  ShowLowerPane(kMethodPane, method);
  // Going from one method to another leaves the pane visible all along, so a new drawing has to be
  // asked for; otherwise the former method's lines would stay.
  InvalidateObject(kMethodPane);
}

void ExplorerWindow::ShowPreviewPicture(TbHandle picture) {
  // Takes over the picture and disposes of it, so a caller must not use it afterwards. Null
  // empties the preview, as does a failure to get memory for the copy.
  if (!picture) return SetVariableLongText("explo_preview", "");
  // The variable keeps a copy: a picture value carries an empty trailer after the picture's bytes.
  const int32_t size = TbGetHandleSize(picture);
  // The block is cleared when it is made, which gives the trailer its empty content without
  // another step; the picture's bytes are then copied in front of it.
  TbHandle value = TbNewHandleClear(size + kPictureTrailerSize);
  if (value) std::memcpy(*value, *picture, size_t(size));
  TbDisposeHandle(picture);
  if (!value) return SetVariableLongText("explo_preview", "");
  SetVariablePicture("explo_preview", value);
  TbDisposeHandle(value);
}

void ExplorerWindow::RefreshExplorerPreview(bool commentOnly) {
  ObjectQ9* item = SelectedItem();
  const bool comment = GetVariableLong("cShowb2") == 1;
  // A change of comment concerns the window just when the comment is shown. The preview is left
  // alone then, which spares a new drawing.
  if (commentOnly && !comment) return;
  // With the comment chosen the drawing below is skipped entirely. CommentItem is asked again
  // rather than using item, as the components page and the tables folder find their object in
  // another way.
  if (comment) return ShowExplorerComment(CommentItem());
  // A method shows its first lines as its editor draws them, in the method pane instead of the text.
  // The preview variable is kept up to date behind the method pane.
  if (const int16_t method = ExplorerCanEditInPlace(); method > 0) ShowMethodPreview(method);
  else ShowLowerPane("explo_preview", 0);
  if (fPage == kPageTables && (item || SelectedMark() == kFieldKind)) {
    // A table shows its fields, a field its type.
    HierList* list = CurrentList();
    HierItem line = list ? GetHierListSelectedItem(list) : nullptr;
    ObjectQ9* table = item ? item : line ? ItemOfLine(Fields(line)->parent) : nullptr;
    const int16_t number =
        table && table->GetKind() == kItemTable ? int16_t(static_cast<ObjectQ9Table*>(table)->TableIndex() + 1) : 0;
    // A table its component keeps from view shows only its kind and name.
    if (item && item->IsViewable()) ShowPreviewPicture(DrawTablePreview(number, GetObjectRect("explo_preview")));
    else if (item) SetVariableLongText("explo_preview", PreviewText(item));
    else SetVariableLongText("explo_preview", DrawFieldPreview(number, int16_t(Fields(line)->reference)));
  } else if (fPage == kPageForms && item && (IsFormKind(item->GetKind()) || item->GetKind() == kItemTable)) {
    // A form (a subtable's too) drawn when it may be viewed, a table line as its box.
    TbHandle picture = nullptr;
    if (item->GetKind() == kItemTable && item->IsViewable())
      picture = DrawTablePreview(int16_t(static_cast<ObjectQ9Table*>(item)->TableIndex() + 1), GetObjectRect("explo_preview"));
    else if (IsFormKind(item->GetKind()) && item->IsViewable()) {
      auto* form = static_cast<ObjectQ9Form*>(item);
      picture = DrawFormPreview(int16_t(form->TableIndex() + 1), int16_t(item->Number()), GetObjectRect("explo_preview"),
                                form->GetTableDescriptor(), Text(item->GetNamePtr()));
    }
    // An item that may not be viewed, or a drawing that failed, ends here without a picture and
    // gets its kind and name as text. Either way the variable is replaced, so nothing of the
    // former selection remains.
    if (picture) ShowPreviewPicture(picture);
    else SetVariableLongText("explo_preview", PreviewText(item));
  } else if (TbHandle list = OwnPage(fPage) && item && item->GetKind() == kToolkitChoiceList
                                  ? DrawChoiceListPreview(int16_t(item->Number()), GetObjectRect("explo_preview"))
                                  : nullptr) {
    ShowPreviewPicture(list);
  } else if (TbHandle picture = OwnPage(fPage) && item ? item->MakePreviewPicture() : nullptr) {
    // The item's ready-made picture is handed to the variable as it is, without the trailer that
    // ShowPreviewPicture adds, and disposed here.
    SetVariablePicture("explo_preview", picture);
    TbDisposeHandle(picture);
  } else if (OwnPage(fPage) && item && item->GetKind() != kItemMethod) {
    // Drawn in its faces; a method's preview is its code in the method pane, its line the text behind.
    TbHandle picture = item->MakePreview(GetObjectRect("explo_preview"));
    if (picture) ShowPreviewPicture(picture);
    else SetVariableLongText("explo_preview", PreviewText(item));
  } else if (OwnPage(fPage)) {
    // Reached for a method, or with no item at all. For a method the text lies behind the method
    // pane; with no item it is empty and clears the preview.
    SetVariableLongText("explo_preview", PreviewText(item));
  } else if (fPage == kPageComponents && SelectedIcon() == kMarkPlugIn) {
    ShowPreviewPicture(DrawPluginPreview(PlugInTableNumberAt(int16_t(SelectedReference())), GetObjectRect("explo_preview")));
  } else if (ObjectQ9* component = fPage == kPageComponents ? SelectedComponentItem() : nullptr) {
    // A component, its groups and their members drawn as the groups page draws them.
    if (TbHandle picture = component->MakePreview(GetObjectRect("explo_preview"))) ShowPreviewPicture(picture);
    else SetVariableLongText("explo_preview", PreviewText(component));
  } else if (fPage == kPageConstants && IsConstantMark(SelectedMark())) {
    unsigned char text[256] = {0};
    if (HierList* list = CurrentList(); list && GetHierListSelectedItem(list))
      GetHierListItemText(GetHierListSelectedItem(list), text);
    SetVariableLongText("explo_preview", DrawConstantPreview(Text(text)));
  } else if (fPage == kPageCommands && SelectedMark() == kMarkCommand) {
    SetVariableLong("explo_num_command", SelectedReference());
    SetVariableLongText("explo_preview", DrawCommandPreview(int16_t(SelectedReference())));
  } else {
    // A line of the method editor's lists: its text.
    unsigned char text[256] = {0};
    if (HierList* list = CurrentList(); list && GetHierListSelectedItem(list))
      GetHierListItemText(GetHierListSelectedItem(list), text);
    SetVariableLongText("explo_preview", Text(text));
  }
}

// The table selected in the structure window, scrolled to and brought to the front.
static void ShowTableInStructure(TableBox* box) {
  // Selects the table before scrolling and before the window comes to the front, and asks for a
  // redrawing last, so the structure is drawn once with its new selection. Without a structure
  // window the selection is still made.
  SelectTable(box);
  ScrollToTable(*box);
  if (TbWindowPtr w = TheStructureView().window) {
    TbShowWindow(w);
    TbSelectWindow(w);
  }
  InvalidateStructure();
}

// The database method of that kind opened in the method editor, its code made (empty) first when it
// has none, and its number kept in the database methods table.
static void OpenDatabaseMethod(int16_t kind) {
  int16_t number = DatabaseMethodNumber(kind);
  // Both 0 and -1 stand for a method without code; the trash's deletion writes the -1. Any other
  // number goes straight to the editor.
  if (number == 0 || number == -1) {
    TbHandle table = Get1PseudoResource(kDatabaseMethodType, 0);
    // The table holds two bytes for each kind, so kind 3 needs at least 6 bytes and lies at offset
    // 4. This is checked before any code is made, to leave no new method that the table could not
    // name.
    if (!table || TbGetHandleSize(table) < 2 * kind) return;
    number = 0;
    if (!SaveMethodCode(&number, nullptr, 0, nullptr) || number == 0) return;
    // The table is fetched and measured again, since saving the new code may have changed the
    // resources in between. The number is then written, the table marked as changed, and its lock
    // given back before the editor opens.
    table = Get1PseudoResource(kDatabaseMethodType, 0);
    if (!table || TbGetHandleSize(table) < 2 * kind) return;
    std::memcpy(*table + 2 * (kind - 1), &number, 2);
    ChangedPseudoResource(table);
    ReleasePseudoResourceLock(kDatabaseMethodType, 0);
  }
  OpenMethodEditor(number);
}

void ExplorerWindow::OpenSelection() {
  ObjectQ9* item = SelectedItem();
  // The pages with a meaning of their own for Open come first. The general part further down needs
  // an item that may be viewed, and would return at once for trashed items, commands, fields and
  // lines without an item.
  if (fPage == kPageTrash) return RestoreSelection();
  if (fPage == kPageGroups) {
    if (item) OpenItemEditor(item);
    UpdateExplorerButtons();
    return RefreshExplorerPreview();
  }
  if (fPage == kPageCommands) {
    if (SelectedMark() == kMarkCommand) ShowErrorHelp(SelectedReference());
    return;
  }
  if (fPage == kPageTables && !item) {
    // A field: its table in the structure window, the field selected and its properties opened.
    HierList* list = CurrentList();
    HierItem line = list ? GetHierListSelectedItem(list) : nullptr;
    ObjectQ9* table = line && Fields(line)->kind == kFieldKind ? ItemOfLine(Fields(line)->parent) : nullptr;
    if (!table || !table->IsViewable() || table->GetKind() != kItemTable) return;
    TableBox* box = BoxOfTable(int16_t(static_cast<ObjectQ9Table*>(table)->TableIndex() + 1));
    if (!box) return;
    // The number is read from the line before the structure window is brought forward, as the
    // calls that follow can refill the list and so do away with the line.
    const int16_t field = int16_t(Fields(line)->reference);
    ShowTableInStructure(box);
    SelectField(box, field);
    // The second call is made just when the first answers false. The same pair of steps opens a
    // table's properties further down.
    if (!OpenFieldPropertiesDialog()) RunFieldPropertiesDialog(box, field);
    UpdateExplorerButtons();
    return RefreshExplorerPreview();
  }
  if (fPage == kPageMethods) {
    HierItem line = GetHierListSelectedItem(fMethods);
    if (line && Fields(line)->kind == kDatabaseMethodMark) {
      OpenDatabaseMethod(int16_t(Fields(line)->reference));
      return RefreshExplorerPreview();
    }
    if (int16_t table = 0, form = 0; SelectedTableMethodLine(&table, &form)) {
      // A line without a method does nothing here, as New is the command that makes one. The
      // permission is checked again, because a double click on the list comes here without asking
      // whether the button is enabled.
      if (TableLineViewable(table, form) && TableLineMethod(table, form) > 0) {
        if (form) OpenFormMethod(table, form, false);
        else OpenTrigger(table);
      }
      UpdateExplorerButtons();
      return RefreshExplorerPreview();
    }
  }
  if (!item || !item->IsViewable()) return;
  switch (item->GetKind()) {
    case kItemMethod:
      // Several selected methods are opened together, each in its editor; other kinds in the
      // selection are passed over. Tables and forms are opened one at a time.
      for (ObjectQ9* method : SelectedItems(CurrentList()))
        if (method->GetKind() == kItemMethod) OpenProjectMethodByIndex(int16_t(method->Number()));
      break;
    case kItemTable:
      if (TableBox* box = BoxOfTable(int16_t(static_cast<ObjectQ9Table*>(item)->TableIndex() + 1))) {
        ShowTableInStructure(box);
        if (!OpenTablePropertiesDialog()) OpenTableProperties(box);
      }
      break;
    case kItemForm:
    case kItemSubForm: OpenItemEditor(item); break;
    default: break;
  }
  UpdateExplorerButtons();
  RefreshExplorerPreview();
}

void ExplorerWindow::NewFromExplorer() {
  GroupMgr* mgr = TheGroupMgr();
  switch (fPage) {
    case kPageMethods:
      if (int16_t table = 0, form = 0; SelectedTableMethodLine(&table, &form)) {
        // The last argument is true where a missing method is to be made; OpenSelection passes
        // false for the same call. A table's trigger takes no such flag.
        if (form) OpenFormMethod(table, form, true);
        else OpenTrigger(table);
        break;
      }
      NewProjectMethod(true);
      break;
    case kPageTables:
      NewTableInDesignProcess();
      break;
    case kPageGroups:
      if (mgr) {
        // A new group goes into the selected group (or the selected item's).
        ObjectQ9* selected = SelectedItem();
        // A selection in the trash, or the trash itself, is replaced by null so that the new group
        // is not made inside it. This case returns at once, without the refill the other pages
        // need.
        mgr->SetCurrentGroup(selected && (selected->InTrash() || selected == mgr->Trash()) ? nullptr : selected, -1);
        NewGroupCommand();
      }
      return;
    default: break;
  }
  if (mgr) mgr->FlushRefresh();
  RebuildLists();
  UpdateExplorerButtons();
  RefreshExplorerPreview();
}

// The database methods selected on the methods page, by kind; their lines carry no item.
static std::vector<int16_t> SelectedDatabaseMethods(HierList* list) {
  std::vector<int16_t> kinds;
  // Gives an empty result for an invalid list, so the caller can take an empty vector as nothing
  // to delete. Lines count from 1, and each one marked as a database method adds its kind.
  if (!IsValidHierList(list)) return kinds;
  UpdateHierListLines(list);
  for (int32_t line = 1; line <= list->lineCount; ++line)
    if (IsHierListLineSelected(line, list))
      if (HierItem item = GetHierListLineItem(list, line); item && Fields(item)->kind == kDatabaseMethodMark)
        kinds.push_back(int16_t(Fields(item)->reference));
  return kinds;
}

void ExplorerWindow::DeleteExplorerSelection() {
  if (fPage == kPageTrash || !OwnPage(fPage)) return;
  // A database method has no trash: its code goes for good, once the user agrees.
  const std::vector<int16_t> databaseMethods =
      fPage == kPageMethods ? SelectedDatabaseMethods(CurrentList()) : std::vector<int16_t>{};
  // After the database methods are gone the method goes on, so that project methods selected with
  // them still reach the trash. Refusing the question ends the whole command with nothing deleted
  // or moved.
  if (!databaseMethods.empty()) {
    unsigned char message[256];
    GetIndexedString(message, kTrashTexts, kDeleteMethodsItem);
    if (!ShowConfirmDialog(static_cast<TbWindowPtr>(GetNativeWindow()), message)) return;
    // The database methods table is loaded before the loop, as each deletion looks up its method's
    // number there and empties the slot.
    LoadDatabaseMethodTable(true);
    for (int16_t kind : databaseMethods) DeleteDatabaseMethodCode(kind);
  }
  // A trigger or a form's method has no trash either.
  if (int16_t table = 0, form = 0; SelectedTableMethodLine(&table, &form)) {
    // Checked here again and not left to the button, since a drop on the trash button and the
    // menus come to this method too. A line without a method has nothing to delete, so no question
    // is asked.
    if (!TableLineOwn(table, form) || TableLineMethod(table, form) <= 0) return;
    unsigned char message[256];
    GetIndexedString(message, kTrashTexts, kDeleteMethodsItem);
    if (!ShowConfirmDialog(static_cast<TbWindowPtr>(GetNativeWindow()), message)) return;
    if (form) DeleteFormMethodCode(table, form);
    else DeleteTriggerCode(table);
    RebuildLists();
    UpdateExplorerButtons();
    return RefreshExplorerPreview();
  }
  // This part has no question of its own, because items moved to the trash can be restored. The
  // lines without an item are not among the selected items and are left out.
  MoveItemsToTrash(SelectedItems(CurrentList()));
  RebuildLists();
  UpdateExplorerButtons();
  RefreshExplorerPreview();
}

void ExplorerWindow::RestoreSelection() {
  RestoreItems(SelectedItems(fTrash));
  RebuildLists();
  UpdateExplorerButtons();
  RefreshExplorerPreview();
}

bool ExplorerWindow::RenameFromList() {
  HierList* list = CurrentList();
  if (!list) return false;
  HierItem line = GetHierListSelectedItem(list);
  // A form's line of the tables folder renames the form.
  if (int16_t table = 0, form = 0; SelectedTableMethodLine(&table, &form) && form != 0) {
    unsigned char typed[256];
    GetHierListItemText(line, typed);
    std::string name = Text(typed);
    // Cuts the spaces at both ends and keeps those inside: for two spaces, "Abc" and one space,
    // the first letter is at 2 and the last at 4, so three characters from 2 are taken. A text of
    // spaces alone becomes empty.
    const size_t from = name.find_first_not_of(' ');
    name = from == std::string::npos ? std::string() : name.substr(from, name.find_last_not_of(' ') - from + 1);
    if (name.size() > size_t(kMostRenamed)) name.resize(size_t(kMostRenamed));
    TbHandle forms = TableFormList(TableDescriptor(table));
    // An unchanged name counts as success and ends here, without a rename and without a refill of
    // the lists.
    if (name == Text(TableFormAt(forms, FindTableForm(forms, form)).name)) return true;
    const bool done = TableLineOwn(table, form) && RenameForm(table, form, &name);
    // The lists are refilled whether or not the rename went through, so that after a refusal the
    // line shows the form's real name again and not the typed text.
    RebuildLists();
    RefreshExplorerPreview();
    return done;
  }
  ObjectQ9* item = ItemOfLine(line);
  if (!item) return false;
  unsigned char typed[256];
  GetHierListItemText(line, typed);
  std::string name = Text(typed);
  const size_t from = name.find_first_not_of(' ');
  name = from == std::string::npos ? std::string() : name.substr(from, name.find_last_not_of(' ') - from + 1);
  // The limit depends on the page and not on the item's kind: the groups page allows the longer
  // names, whatever is renamed there.
  const size_t most = size_t(fPage == kPageGroups ? kMostRenamedGroup : kMostRenamed);
  if (name.size() > most) name.resize(most);
  if (name == Text(item->GetNamePtr())) return true;
  bool done = false;
  unsigned char p[256];
  ToPString(name, p, most);
  if (fPage == kPageGroups) {
    done = RenameItemFromList(item, p);
    RefreshExplorerPreview();
    return done;
  }
  switch (item->GetKind()) {
    case kItemForm: {
      auto* form = static_cast<ObjectQ9Form*>(item);
      unsigned char tablePart[256], formName[256];
      // A form may be typed with its table in front. When the text splits as such a reference just
      // the form's part is used, and the form stays with its own table; otherwise the whole text
      // is the name.
      std::string wanted = SplitFormReference(p, tablePart, formName) ? Text(formName) : name;
      done = RenameForm(int16_t(form->TableIndex() + 1), int16_t(form->Number()), &wanted);
      break;
    }
    case kItemSubForm: done = RenameItemFromList(item, p); break;
    case kItemMethod: done = RenameProjectMethod(int16_t(item->Number()), &name); break;
    case kItemTable: {
      const int16_t table = int16_t(static_cast<ObjectQ9Table*>(item)->TableIndex() + 1);
      done = RenameTable(table, p);
      if (done && TheGroupMgr()) {
        unsigned char stored[32];
        // The name is read back from the structure after the rename, so the model's item gets the
        // name as it was stored. The item is addressed by its index, one less than the table's
        // number.
        TableNameOf(table, stored);
        TheGroupMgr()->RenameTableItem(int16_t(table - 1), stored);
      }
      break;
    }
    case kItemGroup:
      if (GroupMgr* mgr = TheGroupMgr()) {
        // Two groups may not share a name. Another group of that name brings the alert and leaves
        // both as they were; with no group of that name the item is renamed and saved at once.
        ObjectQ9* other = mgr->FindByName(kItemGroup, p);
        if (other && other != item) {
          ToPString(Indexed(kTrashTexts, 1, "A group of that name exists already."), p);
          ShowAttentionAlert(p);
        } else if (!other) {
          item->Rename(p, true);
          static_cast<ObjectQ9Group*>(item)->Save();
          done = true;
        }
      }
      break;
    default: break;
  }
  if (GroupMgr* mgr = TheGroupMgr()) mgr->FlushRefresh();
  RebuildLists();
  RefreshExplorerPreview();
  return done;
}

void ExplorerWindow::ShowPageMenu(TbPoint global) {
  GroupMgr* mgr = TheGroupMgr();
  if (!mgr) return;
  TbMenuHandle menu = TbNewMenu(kContextMenu, reinterpret_cast<const unsigned char*>("\x00"));
  if (!menu) return;
  unsigned char text[256];
  std::vector<ObjectQ9Group*> targets;
  if (fPage == kPageTrash) {
    // The trash page's menu: the groups an item may go back into, the top level first.
    ToPString(Indexed(kTrashTexts, kNoGroupItem, "No group"), text);
    TbAppendMenuItem(menu, text);
    // Keeps a list parallel to the menu, so that item n means targets[n - 1]. The null in front
    // stands for no group. The loop below starts at 1, because this first line takes the place of
    // entry 0 of the filled array.
    targets.push_back(nullptr);
    std::vector<std::string> lines;
    int16_t selected = 1;
    mgr->FillGroupArray(&lines, kItemGroup, &selected);
    for (size_t i = 1; i < lines.size(); ++i) {
      ToPString(lines[i], text);
      TbAppendMenuItem(menu, text);
      targets.push_back(mgr->GroupAtMenuPosition(int16_t(i)));
    }
    ToPString(Indexed(kTrashTexts, kEmptyTrashItem, "Empty the Trash"), text);
    TbAppendMenuItem(menu, text);
  } else {
    for (const char* title : {"Open", "Delete", "New Group", "New Project Method"}) {
      ToPString(title, text);
      TbAppendMenuItem(menu, text);
    }
    // The menu follows the buttons' state, so UpdateExplorerButtons has to have run for the
    // present selection. ShowContextMenu sees to that before it comes here.
    if (!IsObjectEnabled("bOpen")) TbDisableMenuItem(menu, kMenuOpen);
    if (!IsObjectEnabled("bDel")) TbDisableMenuItem(menu, kMenuDelete);
  }
  const int32_t choice = TbPopUpMenuSelect(menu, global.v, global.h, 1);
  TbDisposeMenu(menu);
  const int16_t item = int16_t(choice & 0xFFFF);
  if (item <= 0) return;
  if (fPage == kPageTrash) {
    const std::vector<ObjectQ9*> items = SelectedItems(fTrash);
    // The command comes right after the targets: with two groups the items are 1 for no group, 2
    // and 3 for the groups and 4 for emptying, and targets holds 3 entries. Testing it first keeps
    // the index in the next test within the vector.
    if (size_t(item) == targets.size() + 1) {
      ConfirmEmptyTrash(GetNativeWindow());
    } else if (ObjectQ9Group* target = targets[size_t(item - 1)]) {
      // Answers given during an earlier move are forgotten, so that each command asks afresh. A
      // stop during this loop then ends it for the remaining items.
      mgr->stop = mgr->yesForAllMethods = mgr->yesForAllTables = false;
      // An item that is no longer directly in the trash is passed over, as an earlier move in this
      // loop may have taken it along.
      for (ObjectQ9* moved : items)
        if (!mgr->stop && moved->parent == mgr->Trash()) mgr->MoveToGroup(moved, target, false, false);
      mgr->FlushRefresh();
    } else {
      RestoreItems(items);
    }
    RebuildLists();
  } else if (item == kMenuOpen) {
    OpenSelection();
  } else if (item == kMenuDelete) {
    DeleteExplorerSelection();
  } else if (item == kMenuNewGroup) {
    // NewFromExplorer chooses by page, so the groups page is set for the length of the call and
    // then put back. During the call the selection is read from the groups list and not from the
    // list that was clicked.
    const int16_t page = fPage;
    fPage = kPageGroups;
    NewFromExplorer();
    fPage = page;
  } else if (item == kMenuNewMethod) {
    mgr->SetCurrentGroup(fPage == kPageGroups ? SelectedItem() : nullptr, kItemMethod);
    NewProjectMethod(true);
    RebuildLists();
  }
  UpdateExplorerButtons();
  RefreshExplorerPreview();
}

void ExplorerWindow::ObjectClicked(const std::string& name, int16_t) {
  for (const PageObjects& p : kPages) {
    if (name == p.button) {
      // The comment is stored before the page changes, because its item is found through the page
      // and its selection. After the switch the text would be filed under another object.
      if (GetVariableLong("cShowb2") == 1) StoreComment(CommentItem(), GetVariableLongText("explo_comment"));
      SwitchExplorerPage(p.page, false);
      return;
    }
    // A list's data change: its edited line's text renames the object.
    if (name == p.list) {
      // The buttons follow the rename, as the refilled list may have another selection. The
      // outcome is not needed here: RenameFromList has already put the lists right.
      RenameFromList();
      UpdateExplorerButtons();
      return;
    }
  }
  if (name == "bNew") NewFromExplorer();
  else if (name == kSplitter) SplitterMoved();
  else if (name == "bplus") SetExplorerMode(GetVariableLong("plus") == 1 ? kCollapsedMode : kExpandedMode);
  else if (name == "btNewGroup") NewGroupPopUp();
  else if (name == "btNewForm") NewFormPopUp();
  else if (name == "btNewMethod") NewMethodPopUp();
  else if (name == "bOpen") OpenSelection();
  else if (name == "bDel") DeleteExplorerSelection();
  else if (name == "bRestore") RestoreSelection();
  else if (name == "bProperties") ShowProperties();
  else if (name == "cinput" || name == "coutput") FormRoleClicked(name == "cinput");
  else if (name == "cShowb1" || name == "cShowb2") {
    if (name == "cShowb1") StoreComment(CommentItem(), GetVariableLongText("explo_comment"));
    SetVariableLong("cShowb1", name == "cShowb1" ? 1 : 0);
    SetVariableLong("cShowb2", name == "cShowb2" ? 1 : 0);
    RefreshExplorerPreview();
  } else if (name == "explo_comment") {
    StoreComment(CommentItem(), GetVariableLongText("explo_comment"));
  }
}

void ExplorerWindow::ObjectDoubleClicked(const std::string& name, int16_t, TbPoint) {
  // A double click on the preview opens just what the Open button would. A list goes on without
  // that test, and OpenSelection checks the permission itself.
  if (IsListObject(name) || (name == "explo_preview" && fOpenAllowed)) OpenSelection();
}

void ExplorerWindow::ShowProperties() {
  ObjectQ9* item = SelectedItem();
  if (!item || item->GetKind() != kItemMethod || !item->IsViewable()) return;
  // One method's properties at a time.
  if (SelectedItems(CurrentList()).size() > 1) return;
  ShowMethodProperties(int16_t(item->Number()), nullptr);
  RebuildLists();
  UpdateExplorerButtons();
  RefreshExplorerPreview();
}

void ExplorerWindow::FormRoleClicked(bool input) {
  const char* box = input ? "cinput" : "coutput";
  int16_t table = 0, position = 0;
  // Unchecking changes nothing: the box shows the table's choice again.
  TbHandle subtableForms = nullptr;
  // The click has already changed the box's variable, so 1 means it was just checked. Whatever
  // happens, the update below sets both boxes from the stored positions.
  if (GetVariableLong(box) == 1 && SelectedFormPlace(&table, &position, &subtableForms))
    SetTableFormRole(table, position, input, subtableForms);
  UpdateExplorerButtons();
}

void ExplorerWindow::Dropped(const std::string& name, int16_t, const TbEventRecord& event) {
  if (name == "explo_lh_group" && fPage == kPageGroups) {
    TbPoint local = event.where;
    TbWindowPtr window = GetNativeWindow();
    if (window) {
      // Converting from screen to window coordinates works on the current port, so the window's
      // port is made current for that and the former one put back. The port left changed would
      // shift later drawing into this window.
      TbPort* saved = TbGetPort();
      TbSetPort(&window->port);
      TbGlobalToLocal(&local);
      TbSetPort(saved);
    }
    // Stays -1 when the drop lies on no line, for instance below the last one, and
    // DropSelectionOnGroup is told so. A row's lower and right edges do not belong to it, so a
    // point between two rows falls in one of them at most.
    int32_t line = -1;
    UpdateHierListLines(fGroups);
    for (int32_t l = 1; fGroups && line < 0 && l <= fGroups->lineCount; ++l) {
      TbRect row{};
      if (GetHierListLineGeometry(fGroups, l, &row, nullptr) && local.v >= row.top && local.v < row.bottom &&
          local.h >= row.left && local.h < row.right)
        line = l;
    }
    DropSelectionOnGroup(line);
  } else if (name == "BtnExploTrash" && fPage != kPageTrash) {
    DeleteExplorerSelection();
  } else if (fPage == kPageTrash && PageOfButton(name)) {
    RestoreSelection();
  }
}

void ExplorerWindow::ObjectPressed(const std::string& name, int16_t, TbPoint where, bool, bool, bool command) {
  if (!IsListObject(name)) return;
  // A press with Command or Control, or the right button passed on as such, opens the menu and
  // does not also count as a change of selection; ShowContextMenu updates the buttons and the
  // preview itself.
  if (command || ControlClick()) return ShowContextMenu(name, where);
  SelectionChanged(name, 0);
}

bool ExplorerWindow::ControlClick() const {
  // Two sources are asked, the event being routed and the key's state now, since a change of
  // selection can arrive without an event that carries the modifiers.
  return (RoutedModifiers() & kTbControlKey) != 0 || IsControlKeyDownNow();
}

// A press with the Control key on a list selects its line (the list did) and shows the page's menu.
void ExplorerWindow::SelectionChanged(const std::string& name, int16_t) {
  // The flag keeps the menu from opening inside itself: ShowContextMenu may select the line under
  // the press, and the change reported for it still finds the Control key down.
  if (IsListObject(name) && ControlClick() && !fInContextMenu) {
    TbPoint mouse{};
    if (TbWindowPtr window = GetNativeWindow()) {
      TbPort* saved = TbGetPort();
      TbSetPort(&window->port);
      TbGetMouse(&mouse);
      TbSetPort(saved);
    }
    const TbRect rect = GetObjectRect(name.c_str());
    // The place is given relative to the list object, as ObjectPressed gives it; ShowContextMenu
    // adds the object's corner again.
    return ShowContextMenu(name, TbPoint{int16_t(mouse.v - rect.top), int16_t(mouse.h - rect.left)});
  }
  UpdateExplorerButtons();
  RefreshExplorerPreview();
}

void ExplorerWindow::ShowContextMenu(const std::string& name, TbPoint where) {
  fInContextMenu = true;
  const TbRect rect = GetObjectRect(name.c_str());
  const TbRect window = GetWindowBounds();
  // Three parts add up to the place on the screen: with the window at 100, the list at 60 within
  // it and the press 25 below the list's top, the menu opens at 185. The rows further down are
  // compared without the window's part, as their rectangles are relative to the window.
  const TbPoint global{int16_t(window.top + rect.top + where.v), int16_t(window.left + rect.left + where.h)};
  // The item under the press, selected (the press may have left it so); none below the last line.
  HierList* list = OwnPage(fPage) ? CurrentList() : nullptr;
  ObjectQ9* clicked = nullptr;
  if (list) UpdateHierListLines(list);
  for (int32_t line = 1; list && line <= list->lineCount; ++line) {
    TbRect row{};
    const int16_t v = int16_t(rect.top + where.v);
    if (GetHierListLineGeometry(list, line, &row, nullptr) && v >= row.top && v < row.bottom) {
      clicked = ItemOfHierLine(list, line);
      // A press on a line that is already selected keeps the whole selection, so that the menu's
      // command applies to all of it. A press on another line selects that one alone.
      if (clicked && !IsHierListLineSelected(line, list)) {
        SelectHierListItem(list, GetHierListLineItem(list, line), false, nullptr);
        MarkHierListChanged(list);
      }
    }
  }
  // The menus take their disabled items from the buttons and from fOpenAllowed, so both must fit
  // the new selection before a menu is built.
  UpdateExplorerButtons();
  if (fPage == kPageGroups) ShowGroupsPageMenu(this, clicked, global);
  else if (fPage == kPageTrash) ShowTrashPageMenu(this, clicked, global);
  else if (fPage == kPageForms && clicked && IsFormKind(clicked->GetKind()))
    FormMenu(static_cast<ObjectQ9Form*>(clicked), global);
  else if (fPage == kPageMethods && clicked && clicked->GetKind() == kItemMethod && clicked->IsViewable())
    MethodMenu(global);
  else ShowPageMenu(global);
  fInContextMenu = false;
  if (!IsOpen()) return;
  UpdateExplorerButtons();
  RefreshExplorerPreview();
}

void OpenExplorer(int16_t page) {
  // The explorer is the design process's window: another process asks that process to open it.
  if (DesignProcessRunning() && !RunningInDesignProcess()) {
    // The page travels with the message. This process returns at once and makes no window, since
    // the explorer and its lists belong to the design process.
    PostProcessMessage(DesignProcessNumber(), kMessageExplorer, uint16_t(page));
    return;
  }
  // There is one explorer at a time: an open one comes to the front and changes its page, and page
  // 0 leaves the page as it is.
  if (ExplorerWindow* open = TheExplorer()) {
    open->BringToFront();
    if (page) open->SwitchExplorerPage(page, false);
    return;
  }
  // Left where AfterOpen picks it up, as the page can be shown just when the lists exist. It has
  // to be set before OpenWindow.
  CurrentExplorerState().page = page;
  auto* explorer = new ExplorerWindow;
  // The user's last place, when it lies inside the frame's client area.
  TbRect last = ReadExplorerState().window;
  TbRect client{};
  GetMainClientBounds(&client, true);
  // A place kept while the design toolbar was away (it gives its height back to the windows below it
  // when it goes) would put the title under the toolbar: the window comes down below it.
  KeepTitleBelowToolbar(&last, kTitleStrip);
  // The place is used when the rectangle is taller than its title strip and lies wholly inside the
  // client area. The defaults of a missing record, ending at -1, fail the first test, and so does
  // nothing more than leave the window where it would open anyway.
  if (last.bottom > last.top + kTitleStrip && last.right > last.left && last.top >= client.top &&
      last.left >= client.left && last.bottom <= client.bottom && last.right <= client.right)
    explorer->SetWindowBounds(last.left, last.top, int16_t(last.right - last.left), int16_t(last.bottom - last.top));
  // Not opened, it is gone already (Closed).
  if (!explorer->OpenWindow(0, 0)) {
    delete explorer;
    return;
  }
  UpdateDesignMenus();
  if (RunningInDesignProcess()) return;
  // No design loop to feed it: the caller's process does until it closes.
  while (TheExplorer() == explorer) {
    if (ProcessBeingStopped() || ApplicationQuitRequested()) {
      CloseExplorer();
      break;
    }
    TbEventRecord event{};
    // A wait that ends without an event still passes a null event on, so the dialog routing gets
    // its turn when the user does nothing.
    if (!WaitNextProcessEvent(kTbEveryEvent, &event, kFeedTicks)) event.what = kTbNullEvent;
    // Menu events are tried before the dialog, as otherwise a menu key could be taken for typing
    // in the form.
    if (ExplorerTakesMenuEvent(&event) || RouteEventToDialog(&event)) continue;
    // An update no window took would come back at every wait.
    if (event.what == kTbUpdateEvt) UpdateWindowByItsHandler(TbWindowFromMessage(event.message));
  }
}

ExplorerMenuRoute RouteOfExplorerMenuChoice(int32_t choice) {
  // The high word is the menu and the low word the item, so a choice of 0x00050003 is item 3 of
  // menu 5. A menu or an item of 0 means that nothing was chosen.
  const int16_t menu = int16_t(choice >> 16), item = int16_t(choice & 0xFFFF);
  if (menu == 0 || item <= 0) return ExplorerMenuRoute::kNone;
  if ((menu == kDialogMenuBar || menu == kFallbackDialogMenuBar) && item <= kLastDialogMenuItem)
    return ExplorerMenuRoute::kDialog;
  return ExplorerMenuRoute::kDesignMenus;
}

int16_t ExplorerEditItem(int16_t item) {
  // Undo, Redo, a line, Cut, Copy, Paste, Clear, Select All: the dialog's items have no Redo.
  if (item == 1) return 1;
  // From Cut onward the numbers move down by one: Cut is 4 here and 3 in the dialog, Select All 8
  // and 7. Redo and the line, 2 and 3, give 0, on which MenuChoice does nothing.
  return item >= 4 && item <= kLastDialogMenuItem ? int16_t(item - 1) : int16_t(0);
}

bool ExplorerInFront() {
  ExplorerWindow* explorer = TheExplorer();
  return explorer && explorer->IsWindowOpen() && explorer->GetNativeWindow() &&
         TbFrontWindow() == explorer->GetNativeWindow();
}

bool ExplorerTakesMenuEvent(TbEventRecord* event) {
  if (!event || !ExplorerInFront()) return false;
  const bool menuKey = (event->what == kTbKeyDown || event->what == kTbAutoKey) && (event->modifiers & kTbCmdKey);
  int32_t choice = 0;
  if (menuKey) {
    // A command key of no menu is its form's.
    choice = MenuKeyFromEvent(event);
    // Leaves the key to the caller, so a button of the form can still answer it. A press in the
    // menu bar is different: it counts as taken even when the user lets go without choosing.
    if (choice == 0) return false;
  } else if (event->what != kTbMouseDown || !MenuBarClick(event, &choice)) {
    return false;
  }
  if (choice != 0) TheExplorer()->MenuChoice(choice);
  return true;
}

void ExplorerWindow::MenuChoice(int32_t choice) {
  switch (RouteOfExplorerMenuChoice(choice)) {
    case ExplorerMenuRoute::kNone: return;
    case ExplorerMenuRoute::kDialog:
      if (const int16_t item = ExplorerEditItem(int16_t(choice & 0xFFFF))) DoDialogEditCommand(GetContext(), item);
      return;
    case ExplorerMenuRoute::kDesignMenus:
      // No member is touched after this call. Keep it so, because the command may close the
      // explorer, and closing deletes the object.
      ShellMenuChoice(choice);
      UpdateDesignMenus();
      return;
  }
}

bool ExplorerWindow::WindowEvent(TbEventRecord* event) {
  switch (event->what) {
    case kTbMouseDown:
    case kTbKeyDown:
    case kTbAutoKey: {
      // True tells the caller that the event is used up. Menus come first, then the trash button's
      // menu for a press, and the keys for opening a selection last.
      if (ExplorerTakesMenuEvent(event)) return true;
      if (event->what == kTbMouseDown) return TrashButtonMenu(*event);
      // Return or Enter in a list opens its selection; in the comment (or a line being renamed) it stays
      // the text's.
      const uint8_t character = uint8_t(event->message & 0xFF);
      if (character != kReturnKey && character != kEnterKey) return false;
      HierList* list = CurrentList();
      if (!IsListObject(GetCurrentObjectName()) || !list || IsHierListEditing(list)) return false;
      // A held key is taken as well but does not open the selection again, so that one long press
      // on Return gives one opening.
      if (event->what == kTbKeyDown) OpenSelection();
      return true;
    }
    case kTbUpdateEvt:
      // A preview put off is drawn at the next update event. The flag is cleared before the
      // refresh, so the update that the refresh itself brings about does not start another one.
      if (std::exchange(fPreviewPending, false)) RefreshExplorerPreview();
      return false;
    case kTbActivateEvt:
      // The design menus follow the window in front before the form hears of it.
      UpdateDesignMenus();
      return false;
    default: return false;
  }
}

bool ExplorerWindow::TrashButtonMenu(const TbEventRecord& event) {
  // Control (or the right button) on the trash's button: its menu below the button, the page kept.
  TbWindowPtr window = GetNativeWindow();
  if (!(event.modifiers & kTbControlKey) || !window || TbFrontWindow() != window) return false;
  TbPoint local = event.where;
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  TbGlobalToLocal(&local);
  TbSetPort(saved);
  const TbRect place = GetObjectRect("BtnExploTrash");
  // The upper and left edges belong to the button, the lower and right ones do not. A press
  // elsewhere gives false and goes on to the form as usual.
  if (local.v < place.top || local.v >= place.bottom || local.h < place.left || local.h >= place.right) return false;
  const TbRect bounds = GetWindowBounds();
  EmptyTrashMenu(this, TbPoint{int16_t(bounds.top + place.bottom), int16_t(bounds.left + place.left)});
  return true;
}

void ExplorerWindow::Closed() {
  // The object ends here, and nothing after this line may use a member. The menus are brought up
  // to date last, when the destructor has cleared the current explorer and they find none.
  delete this;
  UpdateDesignMenus();
}

void ExplorerModelChanged() {
  ExplorerWindow* explorer = TheExplorer();
  // Called when the model reports a change. During a refill the report is dropped, since that
  // refill is reading the model already; so is one that comes before the window is open.
  if (!explorer || CurrentExplorerState().listRefreshes > 0 || !explorer->IsOpen()) return;
  explorer->RebuildLists();
  explorer->UpdateExplorerButtons();
}

void ApplyExplorerNotices() {
  GroupMgr* mgr = TheGroupMgr();
  const ServerConnection* connection = CurrentServerConnection();
  if (!mgr || !connection) return;
  std::vector<uint8_t>& design = ReceivedServerNotices().design;
  std::vector<uint8_t> mine, others;
  bool othersChanged = false;
  for (size_t at = 0; at + kDesignNoticeBytes <= design.size(); at += kDesignNoticeBytes) {
    const uint8_t* notice = design.data() + at;
    // The first two bytes hold the kind in the server's byte order: 0 and 4 make 4 when the
    // connection is reversed, and 4 and 0 make 4 when it is not.
    const int16_t kind = int16_t(connection->reversed ? (notice[0] << 8 | notice[1]) : (notice[1] << 8 | notice[0]));
    // Another designer's tables, forms, methods or lists: the explorer shows the structure again.
    if (kind >= kChangeNoticeFirst && kind <= kChangeNoticeLast) {
      othersChanged = true;
      continue;
    }
    std::vector<uint8_t>& into = kind == kNoticeItems ? mine : others;
    into.insert(into.end(), notice, notice + kDesignNoticeBytes);
  }
  // The queue keeps the notices that neither branch used, for their other readers. It is replaced
  // before the handler runs, so that notices added while it works are not overwritten.
  design.swap(others);
  for (size_t at = 0; at < mine.size(); at += kDesignNoticeBytes) mgr->HandleDesignNotice(mine.data() + at);
  // Any number of change notices leads to a single refresh, after the item notices have been
  // applied to the model. Without an open explorer the change notices are just taken off the
  // queue.
  if (othersChanged && TheExplorer() && TheExplorer()->IsOpen() && CurrentExplorerState().listRefreshes == 0) {
    mgr->SyncWithStructure();
    ObjectsLists().RefreshExplorerGroups();
    TheExplorer()->RebuildLists();
    TheExplorer()->UpdateExplorerButtons();
    TheExplorer()->RefreshExplorerPreview();
  }
}

void CloseExplorer() {
  if (ExplorerWindow* explorer = TheExplorer(); explorer && explorer->IsOpen()) explorer->Cancel();
}

void SwitchExplorerPage(int16_t page, bool quiet) {
  // Works just with an open explorer and does nothing otherwise, like its neighbours here, so
  // callers elsewhere in the design environment need not ask first.
  if (ExplorerWindow* explorer = TheExplorer(); explorer && explorer->IsOpen()) explorer->SwitchExplorerPage(page, quiet);
}

void UpdateExplorerButtons() {
  if (ExplorerWindow* explorer = TheExplorer(); explorer && explorer->IsOpen()) explorer->UpdateExplorerButtons();
}

void RefreshExplorerPreview(bool commentOnly) {
  if (ExplorerWindow* explorer = TheExplorer(); explorer && explorer->IsOpen())
    explorer->RefreshExplorerPreview(commentOnly);
}

void BindExplorerLists() {
  if (ExplorerWindow* explorer = TheExplorer(); explorer && explorer->IsOpen()) explorer->BindExplorerLists();
}

void SetExplorerTrashState() {
  if (ExplorerWindow* explorer = TheExplorer(); explorer && explorer->IsOpen())
    explorer->SetVariableLong("explo_etat_corbeille", TrashHoldsAnything() ? 1 : 0);
}

namespace {

// The design-change notices of kinds 2 to 5: the kind, for 2 and 3 the field reference as the
// language's tokens write it (token kind 3, field, table, no subtable path), the index, a sub-kind.
constexpr int16_t kNoticeTable = 2, kNoticeForms = 3, kNoticeMethods = 4, kNoticeLists = 5;
constexpr int16_t kNoticeProjectMethods = 2, kFieldToken = 3;
constexpr int32_t kNoticeReferenceAt = 2, kNoticeIndexAt = 42, kNoticeSubKindAt = 46;

void SendNotice(int16_t kind, int16_t table, int16_t field, int16_t index, int16_t subKind) {
  // The record starts as zeros, so the bytes that a kind does not use go out as 0. The values are
  // written in this machine's byte order.
  uint8_t notice[kDesignNoticeBytes] = {};
  std::memcpy(notice, &kind, 2);
  if (kind == kNoticeTable || kind == kNoticeForms) {
    // For field 5 of table 2 the words 3, 5 and 2 go to the bytes 2 to 7, the field before the
    // table. The index follows at 42 and the sub-kind at 46.
    const int16_t reference[3] = {kFieldToken, field, table};
    std::memcpy(notice + kNoticeReferenceAt, reference, sizeof reference);
  }
  std::memcpy(notice + kNoticeIndexAt, &index, 2);
  std::memcpy(notice + kNoticeSubKindAt, &subKind, 2);
  SendDesignChange(notice);
}

// The open explorer, when its lists are built and no refresh of them is under way.
ExplorerWindow* RefreshableExplorer() {
  ExplorerWindow* explorer = TheExplorer();
  return explorer && explorer->IsOpen() && CurrentExplorerState().listRefreshes == 0 ? explorer : nullptr;
}

void RefreshExplorer(ExplorerWindow* explorer) {
  explorer->RebuildLists();
  explorer->UpdateExplorerButtons();
  explorer->RefreshExplorerPreview();
}

}  // namespace

void ExplorerTableChanged(int16_t table, int16_t field) {
  if (ExplorerWindow* explorer = RefreshableExplorer()) {
    // The method editor's lists are told first and just when one of them is in use; the explorer's
    // own are refilled after them, as it shows some of the same shared lists.
    if (ObjectsLists().IsTableFieldsInUse() || ObjectsLists().IsTableFormsInUse())
      ObjectsLists().TableChanged(table, field, true);
    RefreshExplorer(explorer);
  }
  // The notice goes out whether or not an explorer is open here, because it is meant for the other
  // designers.
  SendNotice(kNoticeTable, table, field, 0, 0);
}

void ExplorerMethodsChanged(int16_t methodIndex, bool keepSelection, bool useClickedItem) {
  if (ExplorerWindow* explorer = RefreshableExplorer()) {
    // Methods are counted from 0 by the callers and from 1 by the lists: index 4 becomes 5. A
    // negative index, for no method in particular, is passed as -1 rather than turned into 0. The
    // notice below keeps the index as it was given.
    if (ObjectsLists().IsProjectMethodsInUse())
      ObjectsLists().MethodChanged(methodIndex < 0 ? int16_t(-1) : int16_t(methodIndex + 1), keepSelection,
                                   useClickedItem);
    RefreshExplorer(explorer);
  }
  SendNotice(kNoticeMethods, 0, 0, methodIndex, kNoticeProjectMethods);
}

void ExplorerListsChanged(int16_t listNumber) {
  if (ExplorerWindow* explorer = RefreshableExplorer()) {
    if (ObjectsLists().IsChoiceListsInUse()) ObjectsLists().ChoiceListsChanged();
    RefreshExplorer(explorer);
  }
  SendNotice(kNoticeLists, 0, 0, listNumber, 0);
}

void ExplorerFormsChanged(int16_t table, int16_t formIndex, bool keepSelection, bool useClickedItem) {
  if (ExplorerWindow* explorer = RefreshableExplorer()) {
    // The form's index is changed in the same way as a method's: 0 becomes 1, and any negative
    // value becomes -1. SetTableFormRole uses the -1, as a change of role concerns the table's
    // whole list.
    if (ObjectsLists().IsTableFormsInUse())
      ObjectsLists().FormsChanged(table, formIndex < 0 ? int16_t(-1) : int16_t(formIndex + 1), keepSelection,
                                  useClickedItem);
    RefreshExplorer(explorer);
  }
  SendNotice(kNoticeForms, table, 0, formIndex, 0);
}

bool SetTableFormRole(int16_t table, int16_t formPosition, bool input, TbHandle subtableForms) {
  TbHandle forms = subtableForms ? subtableForms : TableFormList(TableDescriptor(table));
  if (!forms || !*forms || TbGetHandleSize(forms) < kFormListHeadSize) return false;
  // Positions run from 1 to the number of forms. Anything else is refused before a byte is
  // written, so the stored position names an existing form.
  if (formPosition < 1 || formPosition > TableFormCount(forms)) return false;
  // Each role is a single position in the head of the list, so writing the new one takes the role
  // from the form that had it. With 2 stored, choosing the third form leaves 3 and the second form
  // without the role; the other role is not touched.
  std::memcpy(*forms + (input ? kFormListInputPosition : kFormListOutputPosition), &formPosition, 2);
  ChangedPseudoResource(forms);
  ExplorerFormsChanged(table, -1, false, false);
  return true;
}

void ExplorerWindow::FormMenu(ObjectQ9Form* form, TbPoint global) {
  TbMenuHandle menu = MenuFromResource(kFormItemMenu);
  if (!menu) return;
  const int16_t table = int16_t(form->TableIndex() + 1), position = int16_t(form->FormIndex() + 1);
  // The entry is copied out before the menu opens, so item 2 can use the method's number
  // afterwards. It comes from the form's own list, which for a subtable's form is not the table's.
  const TableFormListEntry entry = TableFormAt(form->FormList(), position);
  TbHandle subtableForms = form->GetKind() == kItemSubForm ? form->FormList() : nullptr;
  // 1 the form, 2 its method, 3 delete, 4 properties, 6 the input form, 7 the output form.
  if (!fOpenAllowed) TbDisableMenuItem(menu, 1);
  // The method can be opened just when the form has one and may itself be opened.
  if (!fOpenAllowed || entry.method <= 0) TbDisableMenuItem(menu, 2);
  if (!IsObjectEnabled("bDel")) TbDisableMenuItem(menu, 3);
  if (!IsObjectEnabled("bProperties")) TbDisableMenuItem(menu, 4);
  if (!IsObjectEnabled("cinput")) TbDisableMenuItem(menu, 6);
  if (!IsObjectEnabled("coutput")) TbDisableMenuItem(menu, 7);
  const int32_t choice = TbPopUpMenuSelect(menu, global.v, global.h, 1);
  TbDisposeMenu(menu);
  switch (int16_t(choice & 0xFFFF)) {
    case 1: OpenItemEditor(form); break;
    case 2: OpenMethodEditor(entry.method); break;
    case 3: DeleteExplorerSelection(); break;
    case 6: SetTableFormRole(table, position, true, subtableForms); break;
    case 7: SetTableFormRole(table, position, false, subtableForms); break;
    default: break;
  }
}

void ExplorerWindow::MethodMenu(TbPoint global) {
  TbMenuHandle menu = MenuFromResource(kMethodItemMenu);
  if (!menu) return;
  // Opening and deleting serve the whole selection, while the properties belong to a single
  // method, so that item is disabled for several.
  const bool several = SelectedItems(CurrentList()).size() > 1;
  // 1 open, 2 delete, 4 its properties (one method at a time).
  if (!fOpenAllowed) TbDisableMenuItem(menu, 1);
  if (!IsObjectEnabled("bDel")) TbDisableMenuItem(menu, 2);
  if (several) TbDisableMenuItem(menu, 4);
  const int32_t choice = TbPopUpMenuSelect(menu, global.v, global.h, 1);
  TbDisposeMenu(menu);
  switch (int16_t(choice & 0xFFFF)) {
    case 1: OpenSelection(); break;
    case 2: DeleteExplorerSelection(); break;
    case 4: ShowProperties(); break;
    default: break;
  }
}
