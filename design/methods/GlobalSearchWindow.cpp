/*
 * Asks for a text and where to look for it, then shows the matches in a list that fills while the
 * search goes on. OpenGlobalSearch opens the first dialog, which writes the shared settings when
 * accepted, and then starts a language process for the results window. There a timer gives
 * GlobalSearchRun a short share of time at each tick, and the results added since the last tick
 * are appended to the list. Each list item carries a number made from its place in the results,
 * which a double click turns back into the method, form, table or picture to open.
 */
#include "design/methods/GlobalSearchWindow.h"

#include <algorithm>
#include <cstring>

#include "design/formobjects/LibraryPictureServices.h"
#include "design/methods/FormSearchServices.h"
#include "design/methods/FormulaEditor.h"
#include "design/methods/LineStream.h"
#include "design/methods/MethodEditor.h"
#include "design/methods/MethodEditorState.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/LanguageProcesses.h"

namespace {

constexpr int16_t kKindTexts = 442, kWindowTexts = 443;
constexpr int16_t kTitleItem = 1, kFoundItem = 2, kPhaseItem = 3;
constexpr int16_t kResultTextLimit = 64;
// The limit keeps the high half within 15 bits, so the reference stays positive and shifting it
// right gives the child's place back unchanged.
constexpr size_t kMostChildrenShown = 0x7FFF;  // a child's place in a reference's high half
constexpr int32_t kTimerTicks = 4;
constexpr uint32_t kStepTicks = 10;
constexpr int32_t kResultsSlice = 4, kResultsStack = 0x40000;

bool NoStructure(int16_t, int16_t) { return false; }

std::string Text(int16_t list, int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void ToPascal(const std::string& text, unsigned char* out) {
  const size_t n = std::min<size_t>(text.size(), 255);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text.data(), n);
}

// A reference to the pointer in the editor's state, so the window's constructor and destructor can
// set and clear it through this call.
SearchList_Dialog*& OpenResults() { return TheMethodEditorState().searchResults; }

// The dialog lives on this process's stack and is destroyed when Open returns. The settings are
// read here, once the process runs, not when it was asked for.
void RunResultsProcess() {
  LanguageProcessStarted();
  SearchList_Dialog dialog(TheGlobalSearchSettings());
  dialog.Open(0, 0);
}

int16_t StartResultsWindow() {
  // One results window: a new search ends the one before.
  if (SearchList_Dialog* open = OpenResults()) open->Cancel();
  // The first byte is the length of the name, 13 characters.
  static const unsigned char kName[] = "\x0D" "Global search";
  return NewLanguageProcess(RunResultsProcess, kResultsSlice, kResultsStack, kName, 0, 0);
}

}  // namespace

template <>
const SearchResultServices ServiceHook<SearchResultServices>::kStandard = {.showTableField = NoStructure};

bool GlobalSearch_Dialog::BeforeOpen() {
  if (!ME_FindReplaceDialog::BeforeOpen()) return false;
  FillFromResource("a_Type", TbFourCC("STR#"), kKindTexts);
  return true;
}

bool GlobalSearch_Dialog::AfterOpen() {
  ME_FindReplaceDialog::AfterOpen();
  const GlobalSearchSettings& s = TheGlobalSearchSettings();
  SetVariableLong("a_Type", s.kind);
  // The box is ticked to leave the forms out, so the flag is turned round here and again in
  // Accepted; the box for methods works the same way.
  SetVariableLong("Ck_Forms", s.forms ? 0 : 1);
  SetVariableLong("Ck_Methods", s.methods ? 0 : 1);
  EnableObject("b_Formula", false);
  Enable();
  return true;
}

// Whole word is offered for kinds 1 to 4 only, and case only while whole word is on. The boxes are
// cleared before bWhole is read, so choosing kind 5 turns off both.
void GlobalSearch_Dialog::Enable() {
  const int32_t kind = GetVariableLong("a_Type");
  const bool names = kind >= kSearchKindExpression && kind <= kSearchKindObjectName;
  if (!names) {
    SetVariableLong("bWhole", 0);
    SetVariableLong("bCase", 0);
  }
  EnableObject("bWhole", names);
  EnableObject("b_Formula", kind == kSearchKindExpression);
  const bool whole = GetVariableLong("bWhole") != 0;
  if (!whole) SetVariableLong("bCase", 0);
  EnableObject("bCase", whole);
}

void GlobalSearch_Dialog::ObjectClicked(const std::string& name, int16_t page) {
  if (name == "b_Formula") EditSearchFormula();
  if (name == "a_Type" || name == "bWhole") Enable();
  ME_FindReplaceDialog::ObjectClicked(name, page);
}

// An expression written in the formula editor becomes the text to find, as a whole expression.
void GlobalSearch_Dialog::EditSearchFormula() {
  // The handle belongs to this method and is disposed of whether or not the formula is used. A
  // cancelled or empty formula leaves the dialog as it was.
  TbHandle formula = NewLineStream();
  if (!formula) return;
  if (EditFormula(0, formula, kSearchFormulaKind, false, kFormulaFileType, false) && LineUsed(formula) > 0) {
    // Set before Enable is called, which would otherwise clear and disable the case box.
    SetVariableLong("bWhole", 1);
    SetComboText("cFind", FormulaText(0, formula));
    Enable();
  }
  TbDisposeHandle(formula);
}

bool GlobalSearch_Dialog::Accepted() {
  ME_FindReplaceDialog::Accepted();
  GlobalSearchSettings& s = TheGlobalSearchSettings();
  s.text = GetComboText("cFind");
  s.wholeWord = GetVariableLong("bWhole") != 0;
  s.caseSensitive = GetVariableLong("bCase") != 0;
  // The kind sets the flags of what is compared, and a ticked box takes the forms or the methods
  // out.
  ApplySearchKind(s, int16_t(GetVariableLong("a_Type")), GetVariableLong("Ck_Forms") == 0,
                  GetVariableLong("Ck_Methods") == 0);
  return true;
}

SearchList_Dialog::SearchList_Dialog(const GlobalSearchSettings& settings)
    : VDialQ9(nullptr, "Search", true), fSettings(settings), fRun(settings) {
  OpenResults() = this;
}

SearchList_Dialog::~SearchList_Dialog() {
  // A newer window may have registered itself before this one is destroyed, so the pointer is
  // cleared only when it is still this window's.
  if (OpenResults() == this) OpenResults() = nullptr;
  if (fList) {
    // The list's contents go first, then the record itself, which BeforeOpen made with new.
    DisposeHierList(fList);
    delete fList;
  }
}

// The list has to exist before AfterOpen passes its reference to the window's list object and
// starts the timer that fills it.
bool SearchList_Dialog::BeforeOpen() {
  fList = new HierList;
  InitHierList(fList, false, kResultTextLimit);
  fList->displayMode = 1;
  return true;
}

bool SearchList_Dialog::AfterOpen() {
  SetTitle(Text(kWindowTexts, kTitleItem) + fSettings.text);
  SetVariableLong("l_Search", int32_t(HierListReference(fList)));
  SetTimer(kTimerTicks, 0);
  return true;
}

void SearchList_Dialog::TimerFired(int16_t) {
  if (fRun.Phase() != fAnnouncedPhase && !fRun.Done()) {
    fAnnouncedPhase = fRun.Phase();
    // The phase names follow the three fixed texts: phase 1 takes item 4 and phase 8 takes item
    // 11.
    SetVariableText("v_Msg", Text(kWindowTexts, kPhaseItem) + Text(kWindowTexts, int16_t(fRun.Phase() + 3)));
  }
  // A share of the time at each tick of the timer: the other windows go on meanwhile.
  const uint32_t start = TbTickCount();
  // The unsigned difference stays right when the tick count wraps round. The time is looked at
  // between steps only, so one long step can outlast the share.
  while (!fRun.Done() && TbTickCount() - start < kStepTicks) {
    const int16_t phase = fRun.Phase();
    fRun.Step();
    // Stopping at a change of phase lets the next tick announce the new phase before any of its
    // work is done.
    if (fRun.Phase() != phase) break;
  }
  // Comes before the test for the end, so that the last step's results are in the list when the
  // timer stops.
  ShowNewResults();
  if (fRun.Done()) {
    StopTimer();
    SetVariableText("v_Msg", std::to_string(fRun.Count()) + Text(kWindowTexts, kFoundItem));
  }
}

// Relies on results only being added at the end: fShown is the index of the first one not yet in
// the list, and nothing is redrawn when there is none.
void SearchList_Dialog::ShowNewResults() {
  const std::vector<SearchResult>& results = fRun.Results();
  if (fShown == results.size()) return;
  for (; fShown < results.size(); ++fShown) {
    const SearchResult& r = results[fShown];
    unsigned char text[256];
    ToPascal(r.text, text);
    HierItem item = AppendHierListTopItem(fList, text, r.icon);
    // fShown still moves on when an item cannot be made, so the references of the later items keep
    // matching their results.
    if (!item) continue;
    reinterpret_cast<HierListItem*>(*item)->icon = r.icon;
    SetHierListItemReference(item, int32_t(fShown + 1));
    // A form's matches inside it, shown expanded under it.
    for (size_t c = 0; c < r.children.size() && c < kMostChildrenShown; ++c) {
      ToPascal(r.children[c].text, text);
      HierItem child = AppendHierListChild(fList, item, text, r.children[c].icon);
      if (!child) break;
      reinterpret_cast<HierListItem*>(*child)->icon = r.children[c].icon;
      // The low half is the form's place and the high half the child's, both from 1: the second
      // match in the third result gets 0x00020003.
      SetHierListItemReference(child, int32_t(fShown + 1) | int32_t((c + 1) << 16));
    }
    if (!r.children.empty()) SetHierListItemExpanded(item, fList, true);
  }
  MarkHierListChanged(fList);
  InvalidateObject("l_Search");
}

bool SearchList_Dialog::OpenSearchResult() {
  HierItem item = fList ? GetHierListSelectedItem(fList) : nullptr;
  const int32_t reference = item ? GetHierListItemReference(item) : 0;
  // Undoes the packing of ShowNewResults: 0x00020003 gives result 3 and child 2. A top item has 0
  // in the high half, and no selection gives 0 in both, which the next test turns away.
  const int32_t at = reference & 0xFFFF, child = reference >> 16;
  if (at < 1 || size_t(at) > fRun.Results().size()) return false;
  const SearchResult& top = fRun.Results()[size_t(at - 1)];
  if (top.icon == kResultForm) {
    // The form's own line is selected, so the form is opened with no object named.
    if (child < 1 || size_t(child) > top.children.size())
      return Installed<FormSearchServices>().openFormAt(int16_t(top.data), int16_t(top.reference), std::string(), 0);
    const SearchResult& r = top.children[size_t(child - 1)];
    if (r.icon == kResultMethod) return OpenMethodEditor(int16_t(r.reference), r.line) >= 0;
    if (r.icon == kResultComment && r.reference == 3) return OpenMethodEditor(int16_t(r.data), 0) >= 0;
    // The object the result names, on its page; a field's result names the field, not the object.
    const bool field = r.icon >= kResultFieldBase && r.icon <= kResultFieldBase + 30;
    return Installed<FormSearchServices>().openFormAt(int16_t(top.data), int16_t(top.reference),
                                                        field ? std::string() : r.text, int16_t(r.data));
  }
  const SearchResult& r = top;
  if (r.icon == kResultMethod) return OpenMethodEditor(int16_t(r.reference), r.line) >= 0;
  if (r.icon == kResultComment && r.reference == 3) return OpenMethodEditor(int16_t(r.data), 0) >= 0;
  // A table's result has no field, and 0 would mean the first one, so -1 is passed instead.
  if (r.icon == kResultTable) return Installed<SearchResultServices>().showTableField(int16_t(r.reference), -1);
  if (r.icon == kResultPicture) return Installed<LibraryPictureServices>().showPicture(int16_t(r.reference));
  if (r.icon >= kResultFieldBase && r.icon <= kResultFieldBase + 30)
    return Installed<SearchResultServices>().showTableField(int16_t(r.reference), int16_t(r.data));
  return false;
}

void SearchList_Dialog::ObjectClicked(const std::string& name, int16_t) {
  // The list answers a double click by forgetting the click before it.
  if (name == "l_Search" && fList && fList->lastClickTick == 0) OpenSearchResult();
}

// Gives 0 when the dialog is cancelled or the text is empty; otherwise the value
// NewLanguageProcess returns. The settings must be written before the process starts, which
// Accepted has done by then.
int16_t OpenGlobalSearch() {
  GlobalSearch_Dialog dialog;
  if (!dialog.Open(0, 1) || TheGlobalSearchSettings().text.empty()) return 0;
  return StartResultsWindow();
}

// Null while no results window exists.
SearchList_Dialog* OpenSearchListDialog() { return OpenResults(); }
