// The method editor's side panels: each shows one design-object list through a view of its own over the
// list that every window shares, so that its expanded items and selection are its own while a renamed
// table shows at once everywhere. A panel acquires its list before it lets the old one go, so that a
// list two panels show is never rebuilt for a change of kind.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "design/methods/ME_PlugIn.h"
#include "design/methods/ME_EditorView.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VPlugIn.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/PStrings.h"
#include "design/methods/ME_Macro.h"
#include "design/methods/MethodEditor.h"
#include "design/methods/MethodEditorState.h"
#include "design/methods/MethodTexts.h"
#include "design/methods/VObjectsLists.h"
#include "language/core/StoredResources.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTextConversion.h"

namespace {

// The resource numbers under this type: 2 the version, 3 the column's width, 4 the kinds at one
// byte each, 5 the values, 6 the shares, 7 whether the lists are shown. ReadSettings and
// SaveSettings must agree on the numbers and the sizes.
constexpr TbTypeCode kSettingsType = TbFourCC("LPME");
// Number 1 holds the byte length of the names and number 2 the names themselves, one length byte
// and its text per panel place.
constexpr TbTypeCode kNamesType = TbFourCC("MEPL");
// To be raised when the layout of the stored settings changes: ReadSettings takes the panels only
// from settings that carry exactly this number.
constexpr uint8_t kSettingsVersion = 5;
constexpr int16_t kPanelKindTexts = 189;
// The pop-up's two commands follow the twenty kinds in the same string list, so an item up to 20
// is a kind and can go to SetPanelKind as it is, which refuses 21 and 22.
constexpr int16_t kAddPanelItem = 21, kRemovePanelItem = 22, kPanelKindCount = 20;
// Form objects are hidden by being moved this far out, both down and to the right.
constexpr int16_t kAway = 10000;
constexpr char kInsertVariable[] = "ME_String2Insert";
constexpr char kVerticalSplitter[] = "me_Split_liste";
constexpr char kListArray[] = "_me_liste";
constexpr char kEditorArea[] = "editor";
constexpr int16_t kBeep = 1;

// These numbers are also the positions in the kinds' string list and the bytes stored in the
// settings, so a kind must keep its number. Numbers without a name here have no slot, and a panel
// of such a kind shows an empty list.
enum : int16_t {
  kKindTablesFields = 1, kKindTableFields = 2, kKindCurrentTableFields = 3, kKindTablesForms = 4,
  kKindMethods = 5, kKindGroups = 6, kKindGroup = 7, kKindMacros = 9, kKindCommands = 10,
  kKindCommandThemes = 11, kKindMenuBars = 13, kKindConstants = 14, kKindChoiceLists = 15,
  kKindPictures = 16, kKindPlugIns = 18, kKindPlugIn = 19,
};
// The kinds a new panel may take, in the order they are tried.
constexpr int16_t kNewPanelKinds[] = {1, 3, 4, 5, 6, 9, 10, 11, 13, 14, 15, 16, 19};

std::string Numbered(const char* stem, int16_t n) { return stem + std::to_string(n); }
std::string TitleObject(int16_t n) { return Numbered("me_titre", n); }
std::string ListObject(int16_t n) { return Numbered("me_lh_liste", n); }
std::string SplitObject(int16_t n) { return Numbered("me_split", n); }

// The shared list's slot that a panel of this kind holds a use of, or -1 for none. Kinds that
// differ only in their value share a slot, so the three field kinds all count on the table fields'
// one. FillPanel keeps the answer in fPanelHeld for the later release.
int16_t SlotOfKind(int16_t kind) {
  switch (kind) {
    case kKindTablesFields:
    case kKindTableFields:
    case kKindCurrentTableFields: return kSlotTableFields;
    case kKindTablesForms: return kSlotTableForms;
    case kKindMethods: return kSlotProjectMethods;
    case kKindGroups:
    case kKindGroup: return kSlotExplorerGroups;
    case kKindMacros: return kSlotMacros;
    case kKindCommands: return kSlotCommands;
    case kKindCommandThemes: return kSlotCommandThemes;
    case kKindMenuBars: return kSlotMenuBars;
    case kKindConstants: return kSlotConstants;
    case kKindChoiceLists: return kSlotChoiceLists;
    case kKindPictures: return kSlotPictureLibrary;
    case kKindPlugIns:
    case kKindPlugIn: return kSlotPlugInCommands;
    default: return -1;
  }
}

std::string PascalText(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The comparison is exact. A name that no table has, the empty one included, gives table 1, and a
// structure without tables gives 0.
int16_t TableNamed(const std::string& name) {
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) {
    unsigned char table[256];
    StructureTableName(t, table);
    if (PascalText(table) == name) return t;
  }
  return DescriptorTableCount() > 0 ? 1 : 0;
}

// The groups of the explorer's grouped list, by number, with their names, depth first.
void CollectGroups(HierItem first, std::vector<std::pair<int32_t, std::string>>& groups) {
  for (HierItem item = first; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
    const HierListItem* p = reinterpret_cast<HierListItem*>(*item);
    // Only items with the group icon are collected, but the children of every item are walked, so
    // a group nested in another is found too and comes right after its parent.
    if (p->icon == kIconListGroup) groups.emplace_back(p->reference, PascalText(p->text));
    CollectGroups(GetHierListItemChildren(item), groups);
  }
}

std::u16string MacToUnicodeText(const std::string& mac) {
  std::u16string out;
  // The byte is taken as unsigned so that characters above 127 do not reach the conversion as
  // negative numbers.
  for (unsigned char c : mac) out += MacToUnicode(c);
  return out;
}

// A splitter's bar: a press follows the mouse until the button comes up and hands the editor the place
// of the release (the form's coordinates); a double click gives the panels their equal shares again.
class SplitterBar : public VView {
 public:
  SplitterBar(VPlugIn* panel, const VShape* shape, MethodEditor& editor, int16_t splitter)
      : VView(panel, shape), fPanel(panel), fEditor(editor), fSplitter(splitter) {}
  void Draw(VPainter& painter) override {
    painter.SetFillRGBComponents(0xC8, 0xC8, 0xC8);
    painter.FillRectCoords(0, 0, GetWidth(), GetHeight());
  }
  bool MouseDown(VClic& clic) override {
    // The first press of a double click has already gone through the tracking below. With the
    // mouse still it reports a move of 0, which leaves the column's width as it was.
    if (clic.CountClicks() >= 2) {
      fEditor.SplitterDoubleClicked(fSplitter);
      return true;
    }
    TbWindowPtr window = fEditor.GetNativeWindow();
    if (!window) return true;
    // The mouse is read in the coordinates of the current port, so the window's port is set for
    // the tracking and the former one put back before the editor lays out its objects.
    TbPort* saved = TbGetPort();
    TbSetPort(&window->port);
    // The press, in the window as the mouse is read: the panel's place and the click within it.
    const TbPoint from{int16_t(fPanel->GetWindowY() + clic.GetY()), int16_t(fPanel->GetWindowX() + clic.GetX())};
    TbPoint at = from;
    while (TbStillDown()) {
      // Only the mouse is followed here; the layout is untouched until the release. The wait of a
      // tick keeps the loop from spinning.
      TbGetMouse(&at);
      HostWaitOneTick();
    }
    // Read once more after the button is up, so that the release counts even when it came before
    // the loop's first turn.
    TbGetMouse(&at);
    TbSetPort(saved);
    fEditor.SplitterMoved(fSplitter, int16_t(at.v - from.v), int16_t(at.h - from.h));
    return true;
  }

 private:
  VPlugIn* fPanel;
  MethodEditor& fEditor;
  int16_t fSplitter;  // 0 the column's, 1 to 7 a panel's
};

// The area behind one splitter object of the form. It holds a single bar that covers it whole, and
// SetSize passes each new size on so that the bar can be grabbed over its full length after a
// layout.
class SplitterPanel : public VPlugIn {
 public:
  SplitterPanel(MethodEditor& editor, const unsigned char* name, AreaCallData* data, int16_t splitter)
      : VPlugIn(&editor, name, data) {
    const VRect whole(0, 0, GetWidth(), GetHeight());
    fBar = new SplitterBar(this, &whole, editor, splitter);
    SetContent(fBar);
  }
  void SetSize(int32_t width, int32_t height, int16_t mode) override {
    VPlugIn::SetSize(width, height, mode);
    if (fBar) fBar->SetSize(width, height, mode);
  }

 private:
  SplitterBar* fBar = nullptr;  // owned by the dock
};

}  // namespace

// Sets up the views and the default panels without acquiring any list. It has to run before
// FillPanel, ReleasePanel or ReadSettings, which rely on the views and on the -1 marks made here.
void MethodEditor::InitPanels() {
  for (int16_t i = 0; i < kMostPanels; ++i) {
    HierList& view = fPanelViews[size_t(i)];
    InitHierList(&view, false, kObjectListTextLimit);
    view.displayMode = 1;
    // The view's one item is the proxy that carries the list it shows.
    AppendHierListTopItem(&view, reinterpret_cast<const unsigned char*>("\x00"), 0);
  }
  // A zeroed element would count as a held slot, since the releases test for 0 and above; -1 keeps
  // a first fill from releasing a use that was not taken.
  fPanelHeld.fill(-1);
  fPanelLists.fill(nullptr);
  fPanelKinds = {kKindTablesFields, kKindTablesForms, kKindMethods, kKindCommandThemes, 0, 0, 0, 0};
  fPanelValues.fill(0);
  // The shares are percentages that add up to 100 over the panels in use; AddPanel and RemovePanel
  // keep that sum.
  fPanelShares = {25, 25, 25, 25, 0, 0, 0, 0};
  for (std::string& name : fPanelNames) name.clear();
  fPanelCount = 4;
  // A width of 0 stands for a third of the window, worked out by the next LayoutPanels.
  fPanelWidth = 0;
  fListsShown = true;
}

// Stores only whether the lists are shown; the rest of the settings is written by SaveSettings
// alone. Every place is gone through, not just those in use, because InitPanels made a view for
// each.
void MethodEditor::DisposePanels() {
  const uint8_t shown = fListsShown ? 1 : 0;
  WriteResourceData(kSettingsType, 7, &shown, 1, false);
  for (int16_t i = 1; i <= kMostPanels; ++i) {
    // The use of the shared list is given back here, but the list itself is not disposed, as other
    // windows may show it. Only the view belongs to this editor.
    if (fPanelHeld[size_t(i - 1)] >= 0) ObjectsLists().Release(fPanelHeld[size_t(i - 1)]);
    fPanelHeld[size_t(i - 1)] = -1;
    DisposeHierList(&fPanelViews[size_t(i - 1)]);
  }
}

void MethodEditor::SetPendingTableName(const unsigned char* name) {
  TheMethodEditorState().pendingTableName = name ? PascalText(name) : std::string();
}

void MethodEditor::TakePendingTableName() {
  // Taken and emptied in one step, so that the name serves one window and is not picked up by the
  // one opened after it.
  fCurrentTable = std::exchange(TheMethodEditorState().pendingTableName, std::string());
  // Without the opener's table, a form or object method's own table is the current one.
  if (fCurrentTable.empty() && fDocument.Context()) {
    unsigned char name[256];
    StructureTableName(DescriptorTableNumber(fDocument.Context()), name);
    fCurrentTable = PascalText(name);
  }
}

// Three kinds are titled by their value: the table, the group or the plug-in. The others take
// their text from the kinds' string list. A plug-in's name is the one FillPanel or the settings
// left in fPanelNames, so FillPanel must come before the title is asked for.
std::string MethodEditor::PanelTitle(int16_t panel) const {
  if (!InPanels(panel)) return {};
  const int16_t kind = fPanelKinds[size_t(panel - 1)];
  const int32_t value = fPanelValues[size_t(panel - 1)];
  unsigned char name[256] = {0};
  if (kind == kKindTableFields) {
    StructureTableName(int16_t(value), name);
    return PascalText(name);
  }
  if (kind == kKindGroup) {
    ServiceHook<ObjectListServices>::Installed().groupName(value, name);
    return PascalText(name);
  }
  if (kind == kKindPlugIn) return fPanelNames[size_t(panel - 1)];
  return TbIndText(kPanelKindTexts, kind);
}

// Brings a panel's view in line with its kind and value: fetch the shared list, hang the view on
// it, let the old list go, then show it in the form. Calling it again with the same kind is how a
// panel is refreshed after a rebuild.
void MethodEditor::FillPanel(int16_t panel) {
  if (!InPanels(panel)) return;
  const size_t i = size_t(panel - 1);
  VObjectsLists& lists = ObjectsLists();
  const int16_t kind = fPanelKinds[i];
  const int32_t value = fPanelValues[i];
  const int16_t slot = SlotOfKind(kind);
  HierList* list = nullptr;
  switch (kind) {
    case kKindTableFields: list = lists.GetTableFieldList(int16_t(value)); break;
    // The current table is kept by name and looked up at each fill, so its number may change
    // between two fills.
    case kKindCurrentTableFields: list = lists.GetTableFieldList(TableNamed(fCurrentTable)); break;
    case kKindGroup: list = lists.GetGroupList(value); break;
    case kKindPlugIn: {
      list = lists.AcquirePlugInThemes(int16_t(value));
      unsigned char name[256];
      lists.GetPlugInName(int16_t(value), name);
      // An empty answer leaves the former name, so a plug-in that gives none keeps the title it
      // had.
      if (name[0]) fPanelNames[i] = PascalText(name);
      break;
    }
    default:
      if (slot >= 0) list = lists.Acquire(slot);
      break;
  }
  // The new list is held before the old one goes: a list both show is not built again.
  const int16_t old = fPanelHeld[i];
  // For kinds 2 and 3 this is the table fields' slot, although their list was fetched by table
  // number: what was fetched counts as one use of that slot.
  fPanelHeld[i] = slot;
  HierList* view = &fPanelViews[i];
  // The view leaves its old list before it joins the new one, and its lines are rebuilt afterwards
  // even when there is no list, so that no line of the old list stays.
  DetachHierListView(view);
  if (list && IsValidHierList(list)) AttachHierListView(list, view);
  RebuildHierListLines(view);
  fPanelLists[i] = list;
  if (old >= 0) lists.Release(old);
  // Before the window opens only the lists are prepared; there are no form variables or titles to
  // set yet.
  if (!IsOpen()) return;
  // The list object is given the reference of this panel's own view, not that of the shared list,
  // which keeps the windows' selections apart.
  SetVariableLong(ListObject(panel).c_str(), int32_t(HierListReference(view)));
  SetObjectTitle(TitleObject(panel).c_str(), false, PanelTitle(panel));
  RefreshListArray();
}

void MethodEditor::ReleasePanel(int16_t panel) {
  // Checked against the eight places rather than the count in use, because ReadSettings empties
  // every place while the old count still stands. The kind, value and share are left for the
  // caller to set.
  if (panel < 1 || panel > kMostPanels) return;
  const size_t i = size_t(panel - 1);
  DetachHierListView(&fPanelViews[i]);
  if (fPanelHeld[i] >= 0) ObjectsLists().Release(fPanelHeld[i]);
  fPanelHeld[i] = -1;
  fPanelLists[i] = nullptr;
}

void MethodEditor::SetPanelKind(int16_t panel, int16_t kind, int32_t value) {
  if (!InPanels(panel) || kind < 1 || kind > kPanelKindCount) return;
  fPanelKinds[size_t(panel - 1)] = kind;
  fPanelValues[size_t(panel - 1)] = value;
  // The name belongs to a plug-in panel alone. For that kind the old one stays until FillPanel
  // replaces it.
  if (kind != kKindPlugIn) fPanelNames[size_t(panel - 1)].clear();
  FillPanel(panel);
}

void MethodEditor::RefillPanels() {
  for (int16_t p = 1; p <= fPanelCount; ++p) FillPanel(p);
}

void MethodEditor::PreferencesChanged() {
  // Starts from the present state, which is kept when the read brings nothing.
  uint8_t shown = fListsShown ? 1 : 0;
  ReadResourceData(kSettingsType, 7, &shown, 1, false);
  SetListsShown(shown != 0);
  RefillPanels();
}

void MethodEditor::AddPanel() {
  if (fPanelCount >= kMostPanels) return;
  const int16_t n = fPanelCount;
  // A lone panel fills the column whatever its share says, so it is set to 100 before being
  // divided.
  if (n == 1) fPanelShares[0] = 100;
  float sum = 0;
  for (int16_t i = 0; i < n; ++i) {
    // Each panel gives up one part in n + 1 and the new one takes the rest: four panels at 25 go
    // down to 20 each, their sum is 80 and the fifth gets 20. Taking the rest instead of a
    // computed part puts any rounding into the new panel.
    fPanelShares[size_t(i)] -= fPanelShares[size_t(i)] / float(n + 1);
    sum += fPanelShares[size_t(i)];
  }
  int16_t kind = kKindTablesFields;
  for (int16_t candidate : kNewPanelKinds) {
    // The current table's fields are offered only when there is a current table. With at most
    // seven panels in use and at least twelve candidates left, the search finds a kind not yet
    // shown.
    if (candidate == kKindCurrentTableFields && fCurrentTable.empty()) continue;
    bool shown = false;
    for (int16_t i = 0; i < n; ++i) shown = shown || fPanelKinds[size_t(i)] == candidate;
    if (!shown) {
      kind = candidate;
      break;
    }
  }
  // Raised before FillPanel, which ignores a panel beyond the count.
  fPanelCount = int16_t(n + 1);
  fPanelShares[size_t(n)] = 100 - sum;
  fPanelKinds[size_t(n)] = kind;
  fPanelValues[size_t(n)] = 0;
  fPanelNames[size_t(n)].clear();
  if (IsOpen()) SetVariableLong("me_nb_liste", fPanelCount);
  FillPanel(fPanelCount);
  Layout();
}

void MethodEditor::RemovePanel(int16_t panel) {
  // The last remaining panel cannot be removed; the pop-up shows that command disabled for the
  // same case.
  if (!InPanels(panel) || fPanelCount <= 1) return;
  const float freed = fPanelShares[size_t(panel - 1)];
  ReleasePanel(panel);
  // The panels below move up by one place together with the uses they hold, so no list is acquired
  // or released. With panel 2 of 4 removed, i runs over 2 and 3: place 3 goes to 2, then 4 to 3.
  for (int16_t i = panel; i < fPanelCount; ++i) {
    const size_t to = size_t(i - 1), from = size_t(i);
    fPanelKinds[to] = fPanelKinds[from];
    fPanelValues[to] = fPanelValues[from];
    fPanelNames[to] = fPanelNames[from];
    fPanelShares[to] = fPanelShares[from];
    fPanelHeld[to] = fPanelHeld[from];
    fPanelLists[to] = fPanelLists[from];
    // The view of the place takes over the list of the panel that moves up.
    DetachHierListView(&fPanelViews[from]);
    // Both views are detached first: the moving list must lose its old view before it gets the one
    // of its new place. The views stay in their places; only the lists move.
    DetachHierListView(&fPanelViews[to]);
    if (fPanelLists[to] && IsValidHierList(fPanelLists[to])) AttachHierListView(fPanelLists[to], &fPanelViews[to]);
    RebuildHierListLines(&fPanelViews[to]);
  }
  const size_t last = size_t(fPanelCount - 1);
  fPanelKinds[last] = 0;
  fPanelValues[last] = 0;
  fPanelShares[last] = 0;
  fPanelNames[last].clear();
  // Cleared without a release. The use that stood here was either passed to the place above or
  // already given back by ReleasePanel, and a second release would take a use from another holder.
  fPanelHeld[last] = -1;
  fPanelLists[last] = nullptr;
  --fPanelCount;
  // The freed share is split evenly, so the sum stays: without one of four panels at 25, the
  // others go to 33.3 each.
  for (int16_t i = 0; i < fPanelCount; ++i) fPanelShares[size_t(i)] += freed / float(fPanelCount);
  if (IsOpen()) SetVariableLong("me_nb_liste", fPanelCount);
  Layout();
  // Every remaining panel is shown again, since the view that stands at a place may now carry
  // another list and title.
  for (int16_t p = 1; p <= fPanelCount && IsOpen(); ++p) {
    SetVariableLong(ListObject(p).c_str(), int32_t(HierListReference(&fPanelViews[size_t(p - 1)])));
    SetObjectTitle(TitleObject(p).c_str(), false, PanelTitle(p));
  }
}

void MethodEditor::RefreshListArray() {
  if (!IsOpen()) return;
  // The array is emptied and built up again in panel order, always with eight elements, so element
  // n stands for panel n even when fewer are in use. Hidden lists give 0 throughout.
  ClearLongArray(kListArray);
  for (int16_t p = 1; p <= kMostPanels; ++p) {
    const int32_t reference = InPanels(p) && fListsShown ? int32_t(HierListReference(&fPanelViews[size_t(p - 1)])) : 0;
    SetArrayElementNumber(kListArray, -1, reference);
  }
}

bool MethodEditor::FocusSideList() {
  // False tells the caller that the focus has not moved, either because the lists are hidden or
  // because the window is not open.
  if (!fListsShown || fPanelCount < 1 || !IsOpen()) return false;
  RefreshListArray();
  FocusObject(ListObject(1).c_str());
  return true;
}

bool MethodEditor::ToggleSidePanels() {
  SetListsShown(!fListsShown);
  RefreshListArray();
  return fListsShown;
}

void MethodEditor::OfferPanelDrags() {
  // The lists' items are dragged as form objects are, onto the method's area.
  for (int16_t p = 1; p <= kMostPanels; ++p) {
    unsigned char list[256];
    ToPString(ListObject(p), list);
    SetDialogObjectDragDrop(GetContext(), list, true, false);
  }
  unsigned char area[256];
  ToPString(kEditorArea, area);
  SetDialogObjectDragDrop(GetContext(), area, false, true);
}

void MethodEditor::Dropped(const std::string& name, int16_t, const TbEventRecord&) {
  if (name != kEditorArea) return;
  // The source is known by its variable's name. A drag from anything but a list in use here leaves
  // panel at 0 and is ignored.
  const std::string source = GetContext()->dragSource.variable;
  int16_t panel = 0;
  for (int16_t p = 1; p <= fPanelCount && panel == 0; ++p)
    if (source == ListObject(p)) panel = p;
  ME_EditorView* view = ActiveView();
  if (panel == 0 || !view) return;
  // What is inserted is the item selected in the source's view, which stands for the dragged one.
  const HierItem item = GetHierListSelectedItem(&fPanelViews[size_t(panel - 1)]);
  // The place under the mouse where the drop was let go.
  int16_t x = 0, y = 0;
  VSystem::GetMouseScreenPosition(&x, &y);
  int32_t vx = 0, vy = 0, ox = 0, oy = 0;
  view->GetScreenPosition(&vx, &vy);
  view->GetScrollOrigin(&ox, &oy);
  // The mouse may have moved off the view by now; nothing is inserted then. The right and bottom
  // edges count as outside.
  if (x < vx || y < vy || x >= vx + view->GetWidth() || y >= vy + view->GetHeight()) return;
  // The point is made relative to the view and the scroll origin added, because positions are
  // counted over the whole text and not from its visible top.
  const int32_t at = view->PositionFromPoint(x - vx + ox, y - vy + oy);
  // Ended before the selection moves, so that the insertion does not run on from what was typed at
  // the old caret.
  fDocument.EndTypingRun();
  fDocument.SetSelection(at, at);
  if (InsertPanelItem(item)) {
    FocusObject(kEditorArea);
    view->RequestFocus();
  }
}

void MethodEditor::FocusLost(const std::string& name, int16_t) {
  // Only noted here; the decision waits for FocusGained, which knows where the focus went. With
  // the lists hidden the mark stays false.
  fLeftLastList = IsOpen() && fListsShown && name == ListObject(fPanelCount);
}

void MethodEditor::FocusGained(const std::string& name, int16_t) {
  // The form moves the focus on once the last list has let it go: from there it goes back to the method.
  if (!std::exchange(fLeftLastList, false) || fMovingFocus || name == kEditorArea || !IsOpen()) return;
  // Going from the last list to another list, for example by a click, is left as it is.
  for (int16_t p = 1; p <= fPanelCount; ++p)
    if (name == ListObject(p)) return;
  // Focusing the area can bring FocusGained in again; the flag makes that inner call return at
  // once.
  fMovingFocus = true;
  FocusObject(kEditorArea);
  if (ME_EditorView* view = ActiveView()) view->RequestFocus();
  fMovingFocus = false;
}

void MethodEditor::SetListsShown(bool shown) {
  fListsShown = shown;
  // The form's variable is the opposite of the field: 1 when the lists are hidden.
  if (IsOpen()) SetVariableLong("me_expand_list", shown ? 0 : 1);
  Layout();
}

// Places the column at the window's right. The objects not needed are moved away rather than
// skipped, so that a removed panel or a hidden column leaves nothing on view. Without the lists
// the editor goes up to 23 pixels from the right edge.
int16_t MethodEditor::LayoutPanels(int16_t width, int16_t top, int16_t bottom, bool resizing) {
  if (!IsOpen()) return int16_t(width - 23);
  const auto away = [this](const std::string& name) { MoveObject(name.c_str(), TbRect{kAway, kAway, kAway + 10, kAway + 10}); };
  if (!fListsShown) {
    for (int16_t p = 1; p <= kMostPanels; ++p) {
      away(TitleObject(p));
      away(ListObject(p));
      away(SplitObject(p));
    }
    away(kVerticalSplitter);
    return int16_t(width - 23);
  }
  // Once worked out the width is kept, so a later resize changes the editor's width and not the
  // column's, until a double click sets it to 0 again.
  if (fPanelWidth == 0) fPanelWidth = int32_t(0.33 * width);
  // In a window 800 wide with the default width of 264, the editor ends at 490, the splitter runs
  // from 491 to 495 and the panels from 496 to 777.
  int32_t editorRight = width - fPanelWidth - 46;
  int32_t splitLeft = width - fPanelWidth - 45, splitRight = width - fPanelWidth - 41;
  constexpr int32_t kEditorLeft = 4, kNarrowest = 50;
  // The editor keeps 50 pixels and the column gives way: the editor then ends at 54 and the
  // splitter at 59.
  if (editorRight - kEditorLeft < kNarrowest) {
    editorRight = kEditorLeft + kNarrowest;
    splitLeft = editorRight + 1;
    splitRight = editorRight + 5;
    // The window is widened when under 124 pixels, to 125, which leaves the panels some room.
    // During a resize this is left out, as it would work against the size being given.
    if (!resizing && splitRight > width - 65) {
      const TbRect bounds = GetWindowBounds();
      SetWindowBounds(bounds.left, bounds.top, int16_t(splitRight + 66), int16_t(bounds.bottom - bounds.top));
    }
  }
  MoveObject(kVerticalSplitter, TbRect{top, int16_t(splitLeft), bottom, int16_t(splitRight)});
  const int32_t x0 = splitRight + 1, right = width - 23;
  const int32_t height = bottom - top;
  int32_t previous = top;
  for (int16_t p = 1; p <= kMostPanels; ++p) {
    if (p > fPanelCount) {
      away(TitleObject(p));
      away(ListObject(p));
      away(SplitObject(p));
      continue;
    }
    int32_t next = previous + int32_t(height * fPanelShares[size_t(p - 1)] / 100);
    // Each share is cut to whole pixels, so the last panel runs to the bottom and takes up what
    // the cuts left over.
    if (p == fPanelCount) next = bottom;
    const int32_t end = p == fPanelCount ? bottom - 3 : next - 3;
    // The title is a strip 18 wide with its list 2 pixels to the right. Both stay 3 pixels clear
    // of the panel's edges, which gives the gap of 6 that SplitterMoved reckons with.
    MoveObject(TitleObject(p).c_str(), TbRect{int16_t(previous + 3), int16_t(x0), int16_t(end), int16_t(x0 + 18)});
    MoveObject(ListObject(p).c_str(), TbRect{int16_t(previous + 3), int16_t(x0 + 20), int16_t(end), int16_t(right)});
    if (p == fPanelCount) away(SplitObject(p));
    else MoveObject(SplitObject(p).c_str(), TbRect{int16_t(next - 2), int16_t(x0), int16_t(next + 2), int16_t(right)});
    previous = next;
  }
  return int16_t(editorRight);
}

bool MethodEditor::PanelObjectClicked(const std::string& name) {
  for (int16_t p = 1; p <= fPanelCount; ++p)
    if (name == TitleObject(p)) {
      ChoosePanelKind(p);
      return true;
    }
  if (name == "me_tb_17") {
    // As the panel's message does it, so that the caret is brought into view when the lists open.
    if (ActiveView()) ActiveView()->SendMessage(nullptr, kMsgToggleSidePanels, 0);
    else ToggleSidePanels();
    return true;
  }
  return false;
}

bool MethodEditor::PanelObjectDoubleClicked(const std::string& name) {
  for (int16_t p = 1; p <= fPanelCount; ++p)
    if (name == ListObject(p)) return InsertPanelItem(GetHierListSelectedItem(&fPanelViews[size_t(p - 1)]));
  return false;
}

void MethodEditor::BindPanelAreas() {
  BindAreaCallback(kVerticalSplitter);
  // Seven splitters for eight places, as the last place has no panel below it.
  for (int16_t p = 1; p < kMostPanels; ++p) BindAreaCallback(SplitObject(p).c_str());
}

VPlugIn* MethodEditor::CreatePanelArea(const std::string& areaName, AreaCallData* data) {
  const unsigned char* name = data ? data->name : nullptr;
  if (areaName == kVerticalSplitter) return new SplitterPanel(*this, name, data, 0);
  for (int16_t p = 1; p < kMostPanels; ++p)
    if (areaName == SplitObject(p)) return new SplitterPanel(*this, name, data, p);
  return nullptr;
}

void MethodEditor::SplitterMoved(int16_t splitter, int16_t dv, int16_t dh) {
  int16_t width = 0, height = 0;
  GetWindowSize(&width, &height);
  const TbRect column = GetObjectRect(kVerticalSplitter);
  if (splitter == 0) {
    // The column keeps at least 65 pixels.
    fPanelWidth = std::max<int32_t>(65, width - (column.right + dh) - 41);
    Layout();
    return;
  }
  if (splitter < 1 || splitter >= fPanelCount) return;
  const int32_t top = column.top, bottom = column.bottom, h = bottom - top;
  // The gaps alone would fill such a column, and the division below would be by zero or a negative
  // height.
  if (h <= 6 * fPanelCount) return;
  // edges[p] is the lower edge of panel p and edges[0] the column's top, reckoned as LayoutPanels
  // does it. Splitter n therefore moves edges[n].
  std::vector<int32_t> edges{top};
  for (int16_t p = 1; p <= fPanelCount; ++p)
    edges.push_back(p == fPanelCount ? bottom : edges.back() + int32_t(h * fPanelShares[size_t(p - 1)] / 100));
  const size_t at = size_t(splitter);
  // The moved edge is held 6 pixels from its neighbours, the size of the gap, so the other panels
  // keep their edges.
  edges[at] = std::clamp<int32_t>(edges[at] + dv, edges[at - 1] + 6, edges[at + 1] - 6);
  // Each panel's share is its title's height over what the column has besides the gaps.
  for (int16_t p = 1; p <= fPanelCount; ++p)
    fPanelShares[size_t(p - 1)] = 100.0f * float(edges[size_t(p)] - edges[size_t(p - 1)] - 6) / float(h - 6 * fPanelCount);
  Layout();
}

void MethodEditor::SplitterDoubleClicked(int16_t splitter) {
  if (splitter == 0) fPanelWidth = 0;
  else
    for (int16_t i = 0; i < fPanelCount; ++i) fPanelShares[size_t(i)] = 100.0f / float(fPanelCount);
  Layout();
}

// Shows the kinds and the two commands under the panel's title. The kinds that need a table, a
// group or a plug-in ask for it in a second menu, and the panel changes only once that choice is
// made.
void MethodEditor::ChoosePanelKind(int16_t panel) {
  if (!InPanels(panel)) return;
  std::vector<int32_t> choices;
  std::vector<std::string> texts;
  std::vector<bool> enabled;
  int16_t checked = 0;
  bool groups = false;
  {
    // The grouped list is held just long enough to learn whether there is a group to offer, then
    // given back.
    HierList* grouped = ObjectsLists().AcquireExplorerGroups();
    std::vector<std::pair<int32_t, std::string>> found;
    CollectGroups(grouped ? grouped->firstItem : nullptr, found);
    groups = !found.empty();
    ObjectsLists().ReleaseExplorerGroups();
  }
  for (int16_t item = 1; item <= kRemovePanelItem; ++item) {
    const std::string text = TbIndText(kPanelKindTexts, item);
    if (text.empty()) continue;
    // The string's number goes along with its text, so skipping an empty string does not shift the
    // kinds of the items after it.
    choices.push_back(item);
    texts.push_back(text);
    // Disabled are removing the only panel, adding a ninth, the current table's fields without a
    // current table, and one group when there are none.
    enabled.push_back(!((item == kRemovePanelItem && fPanelCount == 1) || (item == kAddPanelItem && fPanelCount == kMostPanels) ||
                        (item == kKindCurrentTableFields && fCurrentTable.empty()) || (item == kKindGroup && !groups)));
    // The check mark goes by the item's place in the menu, counted from 1, which differs from the
    // kind once a string has been skipped.
    if (item == fPanelKinds[size_t(panel - 1)]) checked = int16_t(choices.size());
  }
  const TbRect place = GetObjectRect(TitleObject(panel).c_str());
  const TbRect window = GetWindowBounds();
  const int16_t top = int16_t(window.top + place.bottom), left = int16_t(window.left + place.left);
  const int32_t kind = ME_PopUpChoices(choices, texts, enabled, checked, top, left);
  if (kind == kAddPanelItem) {
    AddPanel();
  } else if (kind == kRemovePanelItem) {
    RemovePanel(panel);
  } else if (kind == kKindTableFields || kind == kKindGroup || kind == kKindPlugIn) {
    // The table, the group or the plug-in chosen in a second menu.
    std::vector<std::pair<int32_t, std::string>> options;
    if (kind == kKindTableFields) {
      for (int16_t t = 1; t <= DescriptorTableCount(); ++t) {
        unsigned char name[256];
        StructureTableName(t, name);
        options.emplace_back(t, PascalText(name));
      }
    } else if (kind == kKindGroup) {
      HierList* grouped = ObjectsLists().AcquireExplorerGroups();
      CollectGroups(grouped ? grouped->firstItem : nullptr, options);
      ObjectsLists().ReleaseExplorerGroups();
    } else {
      HierList* plugins = ObjectsLists().AcquirePlugInCommands();
      // A plug-in is chosen by its position in the list, counted from 1, which keeps 0 free for no
      // choice.
      int32_t position = 0;
      for (HierItem item = plugins ? plugins->firstItem : nullptr; item; item = reinterpret_cast<HierListItem*>(*item)->next)
        options.emplace_back(++position, PascalText(reinterpret_cast<HierListItem*>(*item)->text));
      ObjectsLists().ReleasePlugInCommands();
    }
    std::vector<int32_t> values;
    std::vector<std::string> names;
    for (const auto& [value, name] : options) {
      values.push_back(value);
      names.push_back(name);
    }
    const int32_t value = ME_PopUpChoices(values, names, {}, 0, top, left);
    // Leaving the second menu without a choice gives 0, and the panel stays as it was.
    if (value != 0) SetPanelKind(panel, int16_t(kind), value);
  } else if (kind > 0) {
    SetPanelKind(panel, int16_t(kind));
  }
}

bool MethodEditor::InsertPanelItem(HierItem item) {
  const std::u16string text = ObjectItemInsertion(item);
  if (text.empty() || !ActiveView()) return false;
  if (!IsOpen()) return false;
  // The text passes through a form variable in Mac Roman, so a character outside that set arrives
  // as the approximate conversion renders it.
  SetVariableText(kInsertVariable, TbUtf8ToMacRomanApproximately(TbUtf16ToUtf8(text)));
  return InsertString2Insert();
}

bool MethodEditor::InsertString2Insert() {
  const std::u16string text = MacToUnicodeText(GetVariableText(kInsertVariable));
  // Emptied before anything can refuse, so that a text turned down now is not inserted by a later
  // call.
  ClearVariableText(kInsertVariable);
  ME_EditorView* view = ActiveView();
  if (text.empty() || !view) return false;
  if (!fDocument.IsEditable()) {
    TbSysBeep(kBeep);
    return false;
  }
  constexpr std::u16string_view kMacroPrefix = u"Macro:";
  if (text.starts_with(kMacroPrefix)) {
    int32_t n = 0;
    for (char16_t c : text.substr(kMacroPrefix.size())) {
      if (c < u'0' || c > u'9') break;
      // Capped so that a long run of digits cannot overflow: the largest value before the cap is
      // 1000009. "Macro:12" gives 12, and a text without digits gives 0.
      n = std::min(n * 10 + (c - u'0'), 100000);
    }
    const int32_t index = TheMacros() ? TheMacros()->VisibleMacroIndex(n) : -1;
    if (index >= 0) view->RunMacro(index);
    return index >= 0;
  }
  // A typing run is ended before and after, so the inserted text joins neither the typing before
  // it nor the typing that follows.
  fDocument.EndTypingRun();
  fDocument.InsertTyped(text);
  fDocument.EndTypingRun();
  fDocument.Relayout(true, true);
  fDocument.CheckLineCount();
  view->ShowSelection(1);
  return true;
}

// Takes over the stored panels, or leaves the present ones when nothing usable is stored. It
// acquires no lists for them: the places are emptied, and FillPanel has to run for each before a
// list shows.
void MethodEditor::ReadSettings() {
  uint8_t version = 0;
  const int16_t read = ReadResourceData(kSettingsType, 2, &version, 1, false);
  if (read == kStoredNoFile) return;  // the defaults
  if (read == 0 && version == kSettingsVersion) {
    int32_t width = 0;
    std::array<int16_t, kMostPanels> kinds{};
    std::array<int32_t, kMostPanels> values{};
    std::array<float, kMostPanels> shares{};
    uint8_t shown = 1;
    // Without the width or the kinds nothing is taken over. The values, shares and names may be
    // absent: their zeros and empty strings then lead to the fallbacks below.
    if (ReadResourceData(kSettingsType, 3, &width, 4, false) != 0 ||
        ReadResourceData(kSettingsType, 4, kinds.data(), kMostPanels, false) != 0)
      return;
    // Stored one byte a kind.
    uint8_t bytes[kMostPanels] = {};
    // The eight bytes were read into the front half of the 16-bit array, so they are copied out
    // before being widened; widening in place would overwrite bytes not yet read.
    std::memcpy(bytes, kinds.data(), kMostPanels);
    for (int16_t i = 0; i < kMostPanels; ++i) kinds[size_t(i)] = bytes[i];
    ReadResourceData(kSettingsType, 5, values.data(), 4 * kMostPanels, false);
    ReadResourceData(kSettingsType, 6, shares.data(), 4 * kMostPanels, false);
    ReadResourceData(kSettingsType, 7, &shown, 1, false);
    std::array<std::string, kMostPanels> names{};
    TbHandle stream = nullptr;
    if (GetStoredResource(kNamesType, 2, &stream, false) == 0 && stream) {
      const int32_t size = TbGetHandleSize(stream);
      int32_t at = 0;
      for (int16_t i = 0; i < kMostPanels && at < size; ++i) {
        const uint8_t n = uint8_t((*stream)[at]);
        // A name that claims more bytes than are left ends the reading, and it and the later ones
        // stay empty.
        if (at + 1 + n > size) break;
        names[size_t(i)].assign(*stream + at + 1, n);
        at += 1 + n;
      }
      TbDisposeHandle(stream);
    }
    int16_t count = 0;
    while (count < kMostPanels && kinds[size_t(count)] >= 1 && kinds[size_t(count)] <= kPanelKindCount) ++count;
    float sum = 0;
    // A share that is zero, negative or not a number counts as -1000, which pulls the sum away
    // from 100 and leads to equal shares.
    for (int16_t i = 0; i < count; ++i) sum += std::isfinite(shares[size_t(i)]) && shares[size_t(i)] > 0 ? shares[size_t(i)] : -1000;
    if (count == 0) return;
    ObjectsLists().AcquirePlugInCommands();
    for (int16_t i = 0; i < count; ++i) {
      int16_t& kind = kinds[size_t(i)];
      // A panel for one table comes back as the list of all tables; its stored table number is not
      // used.
      if (kind == kKindTableFields) kind = kKindTablesFields;
      if (kind == kKindCurrentTableFields && fCurrentTable.empty()) kind = kKindTablesFields;
      if (kind == kKindPlugIn) {
        unsigned char name[256];
        name[0] = uint8_t(std::min<size_t>(names[size_t(i)].size(), 255));
        std::memcpy(name + 1, names[size_t(i)].data(), name[0]);
        // The plug-in is looked up again by its stored name, because its position depends on the
        // plug-ins present now. One that is not found becomes the list of all plug-ins.
        values[size_t(i)] = ObjectsLists().FindPlugInPosition(name);
        if (values[size_t(i)] == 0) kind = kKindPlugIns;
      }
    }
    ObjectsLists().ReleasePlugInCommands();
    // The old uses are given back before the new kinds are set, or the held slots would outlive
    // the panels they belong to.
    for (int16_t p = 1; p <= kMostPanels; ++p) ReleasePanel(p);
    fPanelCount = count;
    for (int16_t i = 0; i < kMostPanels; ++i) {
      fPanelKinds[size_t(i)] = i < count ? kinds[size_t(i)] : 0;
      fPanelValues[size_t(i)] = i < count ? values[size_t(i)] : 0;
      fPanelNames[size_t(i)] = i < count ? names[size_t(i)] : std::string();
      // Shares that do not add up to the column are shared equally again.
      fPanelShares[size_t(i)] = i >= count ? 0 : std::fabs(sum - 100) < 1 ? shares[size_t(i)] : 100.0f / float(count);
    }
    fPanelWidth = std::max<int32_t>(0, width);
    fListsShown = shown != 0;
  } else if (read == 0 && version != 0) {
    // Settings of another version are passed over as a whole, and the lists are shown.
    fListsShown = true;
  } else {
    // DisposePanels writes the shown flag without a version, so the flag can be there on its own
    // and is honoured here.
    uint8_t shown = 1;
    ReadResourceData(kSettingsType, 7, &shown, 1, false);
    fListsShown = shown != 0;
  }
  if (IsOpen()) SetVariableLong("me_expand_list", fListsShown ? 0 : 1);
}

void MethodEditor::SaveSettings() {
  const uint8_t version = kSettingsVersion, shown = fListsShown ? 1 : 0;
  uint8_t kinds[kMostPanels] = {};
  // The places past the count are written as 0, which is where ReadSettings stops counting panels.
  for (int16_t i = 0; i < kMostPanels; ++i) kinds[i] = uint8_t(i < fPanelCount ? fPanelKinds[size_t(i)] : 0);
  WriteResourceData(kSettingsType, 3, &fPanelWidth, 4, false);
  WriteResourceData(kSettingsType, 4, kinds, kMostPanels, false);
  WriteResourceData(kSettingsType, 5, fPanelValues.data(), 4 * kMostPanels, false);
  WriteResourceData(kSettingsType, 6, fPanelShares.data(), 4 * kMostPanels, false);
  WriteResourceData(kSettingsType, 7, &shown, 1, false);
  std::string stream;
  for (const std::string& name : fPanelNames) {
    // Cut to what one length byte can tell. An unused place still writes its zero byte, so the
    // names keep their order by place.
    const std::string cut = name.substr(0, 255);
    stream += char(cut.size());
    stream += cut;
  }
  const int32_t length = int32_t(stream.size());
  WriteResourceData(kNamesType, 1, &length, 4, false);
  WriteResourceData(kNamesType, 2, stream.data(), length, false);
  // The version last: settings half written are not taken for whole ones.
  WriteResourceData(kSettingsType, 2, &version, 1, false);
}

// Refills the panels of every open editor, for use after the shared lists were rebuilt; each
// window hangs its own views on the lists again.
void RefreshMethodEditorPanels() {
  for (MethodEditor* editor : TheMethodEditorState().openEditors) editor->RefillPanels();
}
