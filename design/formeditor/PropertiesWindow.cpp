/*
 * Runs the window that shows and changes the properties of the form or of its selected objects.
 * The panel holds the commands, and a row's control finds its command by property number. Refresh
 * carries values from the editor into the commands; SendMessage carries a change back through
 * HandlePropertyCommand, which makes it an undo step and has the layout window told. As the
 * control that sent the change is still running then, the rows are rebuilt later, in Idle. Window,
 * host view, panel and the chooser's options live in the shared FormEditorState, so the options
 * outlast the window.
 */
#include "design/formeditor/PropertiesWindow.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "design/formeditor/FormEditorSettings.h"
#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutGridEditing.h"
#include "design/formeditor/LayoutPluginAreas.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formobjects/PropertyList.h"
#include "design/formobjects/PropertyNumbers.h"
#include "design/formobjects/PropertyTables.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbOptions.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/VClic.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/views/VCheckRadioButton.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VPushButton.h"
#include "toolbox/views/VTextDropDown.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr int16_t kDocumentProc = 8;
constexpr int32_t kPropertiesWindowReference = -31;
constexpr int16_t kWindowWidth = 280, kWindowHeight = 420;
constexpr int32_t kStripHeight = 20, kStripGap = 2, kStepButtonWidth = 18;
// Numbers of the control templates in the program's resource file, one for each fixed control
// MakeControls builds.
enum : int16_t {
  kChooserTemplate = 2040,
  kPreviousTemplate = 2041,
  kNextTemplate = 2042,
  kSourceTemplate = 2043,
  kSortTemplate = 2044,
  kThemesTemplate = 2045,
};

FormEditorState& State() { return TheFormEditorState(); }

std::string Std(const VString& text) {
  char buffer[512] = {};
  text.ToCString(buffer, sizeof buffer, kCharSetMac);
  return buffer;
}

// The text passes as a C string, so it ends at its first zero byte.
VStr<255> MacText(const std::string& s) {
  VStr<255> text;
  text.FromCString(s.c_str(), kCharSetMac);
  return text;
}

// The list box whose selected columns or headers the list shows in its place.
LayoutGridEditing* PartsShown(const LayoutEditor* editor) {
  // The grid of the editor the list serves.
  LayoutGridEditing* grid = nullptr;
  for (const auto& layout : State().layouts)
    if (layout->editor.get() == editor) grid = layout->gridEditing.get();
  // Parts are shown for a single selected object; with two selected, the objects' own properties
  // are shown even if columns are still selected.
  if (!editor || !grid || !grid->HasSelectedParts() || editor->CountSelectedObjects() != 1) return nullptr;
  bool selected = false;
  // The one object selected has to be the grid's own, not another object of the form.
  editor->ForEachSelectedObject([&](LayoutObject& o) { selected = &o == &grid->Object(); });
  return selected ? grid : nullptr;
}

// Properties whose command text is handed on as text. HandlePropertyCommand asks this before it
// looks at the type of the row, so a font picked from a drop-down is sent by name and not by
// position.
bool IsTextProperty(int32_t property) {
  switch (property) {
    case kPropFormTitle:
    case kPropInheritedForm:
    case kPropSizeReference:
    case kPropKindName:
    case kPropObjectName:
    case kPropVariableName:
    case kPropFont:
    case kPropFieldName:
    case kPropAlphaFormat:
    case kPropNumberFormat:
    case kPropEntryFilter:
    case kPropHeaderTitle:
    case kPropListForm:
    case kPropDetailForm: return true;
    default: return false;
  }
}

// A whole number typed into an edit row; false for anything else.
bool ParseNumber(const std::string& text, int32_t* number) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  char* end = nullptr;
  // Text without a number leaves `end` at `begin`; a number too large for a long comes back as the
  // largest long and falls to the range test below.
  const long value = std::strtol(begin, &end, 10);
  if (end == begin) return false;
  while (*end == ' ') ++end;
  // After trailing blanks nothing may be left, and the value must fit 16 bits: " 12 " gives 12,
  // while "12a" and "40000" are refused.
  if (*end != '\0' || value < -32768 || value > 32767) return false;
  *number = int32_t(value);
  return true;
}

}  // namespace

PropertiesPanel::PropertiesPanel(VFrame* parent, const VShape* shape, LayoutEditor* editor)
    : VView(parent, shape), fEditor(editor) {
  // The rows' commands first: each row's control binds to the command of its property number.
  if (VResourceFile* file = ProgramResourceFile()) fCommands.Load(*file, kPropertyCommandSet);
  const VRect place(0, 0, std::max<int32_t>(GetWidth(), 1), std::max<int32_t>(GetHeight(), 1));
  // The list has to exist before MakeControls, which passes it the themes option.
  fList = new PropertyList(this, &place);
  MakeControls();
  const std::vector<CCustomThemeList>& lists = LoadThemeLists();
  // The index outlives the panel, so it is checked against the lists there are now.
  if (State().currentThemeList >= lists.size()) State().currentThemeList = 0;
  if (lists.empty()) {
    fList->ShowAllThemes(kDisplayApplicable);
  } else {
    const CCustomThemeList& list = lists[State().currentThemeList];
    fList->SetThemeList(std::vector<int16_t>(list.themes.begin(), list.themes.end()), int16_t(list.displayMode));
  }
  // Follows the choice of the theme list, so that the kept state meets the rows it is for;
  // PrepareToClose stores this block.
  fList->ApplyStateBlock(GetPropertyListState());
  LayOut(GetWidth(), GetHeight());
  fList->SetVisible(true);
  fList->RequestFocus();
}

// After ClosePropertiesWindow this is the second call; fList is null by then, so the kept state is
// not overwritten.
PropertiesPanel::~PropertiesPanel() { PropertiesPanel::PrepareToClose(); }

// Closing deletes the children: the list's state is kept first.
void PropertiesPanel::PrepareToClose() {
  if (fList) SetPropertyListState(fList->StateBlock(GetPropertyListState()));
  fList = nullptr;
  VView::PrepareToClose();
}

// A null editor is allowed: the chooser is emptied and the rows show no value.
void PropertiesPanel::SetEditor(LayoutEditor* editor) {
  fEditor = editor;
  Refresh();
}

void PropertiesPanel::SetSize(int32_t width, int32_t height, int16_t mode) {
  VView::SetSize(width, height, mode);
  LayOut(width, height);
}

// The chooser and its steps on top, the tabs under them, the list, the chooser's options below.
void PropertiesPanel::LayOut(int32_t width, int32_t height) {
  // At a width of 280 the two buttons take 36: the chooser is 244 wide, the previous button starts
  // at 244 and the next one at 262.
  const int32_t stepWidth = kStepButtonWidth * 2;
  if (fChooser) {
    fChooser->SetPosition(0, 0, kRedrawLater);
    fChooser->SetSize(std::max<int32_t>(width - stepWidth, 1), kStripHeight, kRedrawLater);
  }
  if (fPrevious) {
    fPrevious->SetPosition(std::max<int32_t>(width - stepWidth, 0), 0, kRedrawLater);
    fPrevious->SetSize(kStepButtonWidth, kStripHeight, kRedrawLater);
  }
  if (fNext) {
    fNext->SetPosition(std::max<int32_t>(width - kStepButtonWidth, 0), 0, kRedrawLater);
    fNext->SetSize(kStepButtonWidth, kStripHeight, kRedrawLater);
  }
  const int32_t tabsTop = kStripHeight + kStripGap;
  for (size_t i = 0; i < fTabs.size(); ++i) {
    // Both edges are computed from the whole width, so rounding leaves no gap: three tabs on 280
    // run 0 to 93, 93 to 186 and 186 to 280.
    const int32_t left = int32_t(i) * width / int32_t(fTabs.size());
    const int32_t right = int32_t(i + 1) * width / int32_t(fTabs.size());
    fTabs[i]->SetPosition(left, tabsTop, kRedrawLater);
    fTabs[i]->SetSize(std::max<int32_t>(right - left, 1), kStripHeight, kRedrawLater);
  }
  // Without tabs the list moves up into their place: it starts at 22, with tabs at 44.
  const int32_t listTop = tabsTop + (fTabs.empty() ? 0 : kStripHeight + kStripGap);
  // Stays below the list's top even when the window is too low for both.
  const int32_t optionsTop = std::max<int32_t>(height - kStripHeight, listTop + 1);
  // The chooser's two options and the themes box share the bottom strip, the longest title widest.
  VCheckBox* const options[] = {fWithSource, fSorted, fThemes};
  constexpr int32_t kEdges[] = {0, 42, 70, 100};  // percent of the width
  for (int i = 0; i < 3; ++i) {
    if (!options[i]) continue;
    // At a width of 280 the boxes start at 2, 119 and 198.
    const int32_t left = kEdges[i] * width / 100, right = kEdges[i + 1] * width / 100;
    options[i]->SetPosition(left + 2, optionsTop, kRedrawLater);
    options[i]->SetSize(std::max<int32_t>(right - left - 2, 1), kStripHeight, kRedrawLater);
  }
  if (fList) {
    fList->SetPosition(0, listTop, kRedrawLater);
    fList->SetSize(std::max<int32_t>(width, 1), std::max<int32_t>(optionsTop - kStripGap - listTop, 1), kRedrawLater);
  }
}

void PropertiesPanel::MakeControls() {
  VResourceFile* file = ProgramResourceFile();
  fChooser = new VTextDropDown(this, nullptr, file, kChooserTemplate, kObjectChooserCommand);
  fPrevious = new VPushButton(this, nullptr, file, kPreviousTemplate, kPreviousObjectCommand);
  fNext = new VPushButton(this, nullptr, file, kNextTemplate, kNextObjectCommand);
  fWithSource = new VCheckBox(this, nullptr, file, kSourceTemplate, kChooserSourceCommand);
  fSorted = new VCheckBox(this, nullptr, file, kSortTemplate, kChooserSortCommand);
  fThemes = new VCheckBox(this, nullptr, file, kThemesTemplate, kThemesCommand);
  // The boxes start from the options kept in the shared state, which an earlier panel may have
  // changed.
  if (VCommand* c = GetCommand(kChooserSourceCommand)) c->SetLong(nullptr, State().chooserWithSource ? 1 : 0, kRedrawNone);
  if (VCommand* c = GetCommand(kChooserSortCommand)) c->SetLong(nullptr, State().chooserSorted ? 1 : 0, kRedrawNone);
  if (VCommand* c = GetCommand(kThemesCommand)) c->SetLong(nullptr, State().themesShown ? 1 : 0, kRedrawNone);
  fList->SetThemesShown(State().themesShown);
  const std::vector<CCustomThemeList>& lists = LoadThemeLists();
  // One tab a list; the tabs share one group command, holding the command of the tab chosen.
  if (lists.size() > 1 && fCommands.GetCommand(kThemeTabsCommand)) {
    // With one list there is nothing to choose, so fTabs stays empty and LayOut gives the space to
    // the property list.
    for (size_t i = 0; i < lists.size(); ++i) {
      const int32_t number = kFirstThemeTabCommand + int32_t(i);
      VStr<255> title = MacText(lists[i].name);
      // The loaded set may already hold this number; a second command is not made for it.
      if (!fCommands.GetCommand(number)) fCommands.MakeCommand(number, title);
      auto* tab = new VPushButton(this, nullptr, nullptr, &title, number);
      fTabs.push_back(tab);
    }
    VCommand* group = fCommands.GetCommand(kThemeTabsCommand);
    // The group command holds the chosen tab's command number, kFirstThemeTabCommand + 2 for index
    // 2; SendMessage turns it back into an index.
    group->SetLong(nullptr, kFirstThemeTabCommand + int32_t(State().currentThemeList), kRedrawNone);
    for (VPushButton* tab : fTabs) tab->SetGroupCommand(kThemeTabsCommand);
    // The tabs' own commands are set to match, 1 for the chosen one and 0 for the rest.
    for (size_t i = 0; i < fTabs.size(); ++i)
      if (VCommand* own = fTabs[i]->GetCommand()) own->SetLong(nullptr, i == State().currentThemeList ? 1 : 0, kRedrawNone);
  }
  for (VFrame* control : std::initializer_list<VFrame*>{fChooser, fPrevious, fNext, fWithSource, fSorted, fThemes})
    control->SetVisible(true);
  for (VPushButton* tab : fTabs) tab->SetVisible(true);
}

void PropertiesPanel::FillChooser() {
  // Rebuilt on each refresh, because fChoices holds plain pointers to objects that editing may
  // have replaced.
  fChoices = fEditor ? BuildObjectChoices(*fEditor, State().chooserWithSource, State().chooserSorted)
                     : std::vector<ObjectChoice>{};
  VCommand* command = GetCommand(kObjectChooserCommand);
  if (!command) return;
  auto* names = new VArrayString(0);
  for (const ObjectChoice& choice : fChoices) names->AppendString(MacText(choice.text), false);
  command->SetValueArray(names, false);
  // One object selected: its entry; several: none; nothing selected: the form.
  int32_t shown = 0;
  // Elements count from 1, and 0 means none. An object missing from the choices, as one on an
  // inactive layer is, also leaves 0.
  if (fEditor && !fEditor->HasSelection()) shown = 1;
  else if (fEditor && fEditor->CountSelectedObjects() == 1)
    fEditor->ForEachSelectedObject([&](LayoutObject& object) {
      for (size_t i = 0; i < fChoices.size(); ++i)
        if (fChoices[i].object == &object) shown = int32_t(i + 1);
    });
  // ChosenObject reads this element back, so the array has to agree with the command.
  names->SetCurrentElement(shown);
  if (shown > 0) command->SelectChoice(nullptr, shown, kRedrawLater);
  else command->ClearValue(nullptr, kRedrawLater);
}

int32_t PropertiesPanel::ChosenObject() const {
  VCommand* command = const_cast<PropertiesPanel*>(this)->GetCommand(kObjectChooserCommand);
  VArrayValue* names = command ? command->GetValueArray() : nullptr;
  // The result is 0, no choice, also when the command or its array is missing.
  return names ? names->GetCurrentElement() : 0;
}

void PropertiesPanel::ChooseObject(int32_t element) {
  if (!fEditor || element < 1 || element > int32_t(fChoices.size())) return;
  const ObjectChoice& choice = fChoices[size_t(element - 1)];
  if (element > 1 && !choice.object) return;  // a separator
  // Element 1 is the form, chosen by selecting no object at all. `choice` must not be used after
  // Refresh, which refills fChoices.
  fEditor->SelectOnly(element == 1 ? nullptr : choice.object);
  Refresh();
  if (onSelectionChanged) onSelectionChanged();
}

void PropertiesPanel::StepObject(int32_t delta) {
  const int32_t current = ChosenObject();
  int32_t target = current + delta;
  // A separator is passed over by doubling the step: forward from the form at 1, element 2 is the
  // line and 3 the object behind it.
  if (target >= 1 && target <= int32_t(fChoices.size()) && fChoices[size_t(target - 1)].text == "-")
    target = current + 2 * delta;
  // Stepping does not wrap round. With several objects selected `current` is 0, so a step forward
  // lands on the form and a step back beeps.
  if (target < 1 || target > int32_t(fChoices.size())) {
    TbSysBeep(5);
    return;
  }
  // Choosing updates the rows, so the list is given the keyboard back if it had it.
  const bool keys = fList && fList->IsFocused();
  ChooseObject(target);
  if (keys && fList) fList->RequestFocus();
}

void PropertiesPanel::ChooseThemeList(size_t index) {
  const std::vector<CCustomThemeList>& lists = LoadThemeLists();
  if (index >= lists.size() || !fList) return;
  State().currentThemeList = index;
  const CCustomThemeList& list = lists[index];
  fList->SetThemeList(std::vector<int16_t>(list.themes.begin(), list.themes.end()), int16_t(list.displayMode));
  // Another list brings other rows, whose values have yet to be loaded.
  Refresh();
}

void PropertiesPanel::SetChooserOptions(bool withSource, bool sorted) {
  State().chooserWithSource = withSource;
  State().chooserSorted = sorted;
  // The rows do not depend on these two options, so filling the chooser again is enough.
  FillChooser();
  if (fChooser) fChooser->Invalidate(kRedrawLater);
}

void PropertiesPanel::SetThemesShown(bool shown) {
  State().themesShown = shown;
  if (fList) fList->SetThemesShown(shown);
}

VCommand* PropertiesPanel::GetCommand(int32_t number) {
  // The panel's own set goes first; what it lacks is left to the inherited lookup.
  if (VCommand* command = fCommands.GetCommand(number)) return command;
  return VView::GetCommand(number);
}

int32_t PropertiesPanel::CountSelectedObjects() const { return fEditor ? fEditor->CountSelectedObjects() : 0; }

void PropertiesPanel::ForEachSelectedObject(const std::function<void(const LayoutObject&)>& visit) const {
  if (fEditor) fEditor->ForEachSelectedObject([&](LayoutObject& object) { visit(object); });
}

int16_t PropertiesPanel::GetFormPropertyState(int32_t property) const {
  return fEditor ? fEditor->GetFormPropertyState(property) : 0;
}

int16_t PropertiesPanel::GetObjectPropertyState(const LayoutObject& object, int32_t property) const {
  // For the list box whose columns or headers are selected, the state is that of the parts and not
  // of the object.
  LayoutGridEditing* parts = PartsShown(fEditor);
  if (parts && &parts->Object() == &object) return parts->PartPropertyState(property);
  return fEditor ? fEditor->ObjectPropertyState(object, property) : GetPropertyState(object, property);
}

bool PropertiesPanel::IsUserModeEditor() const { return fEditor && fEditor->UserMode(); }

void PropertiesPanel::Idle(bool mouseDown) {
  VView::Idle(mouseDown);
  // Changes are shown here, once the control that sent them has returned.
  if (fRefreshPending) Refresh();
}

void PropertiesPanel::Refresh() {
  fRefreshPending = false;
  if (!fList) return;
  // While this is set, SendMessage takes no command as the user's: filling the chooser and the
  // rows could otherwise be read as edits and start undo steps.
  fLoading = true;
  FillChooser();
  // Settles which rows are shown; LoadValues passes over the hidden ones, so it has to follow.
  fList->Update(this, true, false);
  LoadValues();
  fLoading = false;
  fList->Invalidate(kRedrawLater);
}

void PropertiesPanel::LoadValues() {
  for (TruePropertyDisplayer* row : fList->AllRows()) {
    if (!row->Shown() || !row->GetControl()) continue;
    VCommand* command = row->GetControl()->GetCommand();
    if (!command) continue;
    // The choices the editor fills from the structure and the form: the kinds the selection may
    // become, a field's tables and fields, a subform's sources and forms, the formats...
    const int32_t property = row->GetPropertyNumber();
    std::vector<std::string> names;
    // The choices go in before the value, since the value is then looked up among them.
    if (fEditor && dynamic_cast<DropDownPropertyDisplayer*>(row) && fEditor->PropertyChoices(property, &names)) {
      auto* choices = new VArrayString(0);
      for (const std::string& name : names) choices->AppendString(MacText(name), false);
      command->SetValueArray(choices, false);
    }
    LayoutGridEditing* parts = PartsShown(fEditor);
    const PropertyValue value = parts     ? parts->GetPartProperty(property)
                                : fEditor ? fEditor->GetPropertyOfSelection(property)
                                          : PropertyValue();
    // No value to show leaves the row blank, which is different from showing 0.
    if (value.IsNull()) {
      command->ClearValue(nullptr, kRedrawLater);
    } else if (value.kind == PropertyValue::Kind::kText && dynamic_cast<DropDownPropertyDisplayer*>(row)) {
      // A choice named by its text (a font): the entry of that text is the one shown.
      command->SetText(nullptr, MacText(value.text), kRedrawLater);
      // A result below 0 is raised to 0, which stands for no entry.
      if (VArrayValue* choices = command->GetValueArray())
        choices->SetCurrentElement(std::max<int32_t>(command->FindChoiceIndex(nullptr), 0));
    } else if (dynamic_cast<DropDownPropertyDisplayer*>(row)) {
      // The number of such a property is the position of its entry, counted from 1;
      // HandlePropertyCommand sends it back in the same form.
      if (VArrayValue* choices = command->GetValueArray()) choices->SetCurrentElement(value.number);
      command->SelectChoice(nullptr, value.number, kRedrawLater);
    } else if (value.kind == PropertyValue::Kind::kText) {
      command->SetText(nullptr, MacText(value.text), kRedrawLater);
    } else if (dynamic_cast<EditPropertyDisplayer*>(row)) {
      // An edit row holds its number as text, which ParseNumber reads back.
      command->SetText(nullptr, MacText(std::to_string(value.number)), kRedrawLater);
    } else {
      command->SetLong(nullptr, value.number, kRedrawLater);
    }
    row->UpdateFromCommand(*command, !CanEditForm());
  }
}

// Takes one changed command to the editor. Properties with a procedure of their own are dealt with
// first and return; the rest become a PropertyValue, made according to the property or the type of
// its row, which is set on the selection or on the selected list box parts.
void PropertiesPanel::HandlePropertyCommand(const VCommand& command) {
  if (!fEditor) return;
  const int32_t property = command.GetNumber();
  // Null when the list has no such row: the undo step then has an empty name, and a value that is
  // not text is taken as a plain number.
  TruePropertyDisplayer* row = fList ? fList->RowOfProperty(property) : nullptr;
  PropertyValue value;
  VStr<255> text;
  command.GetValueText(text);
  // Each change is a step of the form's history, named by its row; one that changed nothing is none.
  const std::string label = row ? row->GetName() : std::string();
  if (property == kPropShortcutButton) {
    // The button's change is entered in the history under the name of the shortcut row.
    TruePropertyDisplayer* shortcut = fList ? fList->RowOfProperty(kPropShortcut) : nullptr;
    fEditor->BeginUndoStep(shortcut ? shortcut->GetName() : label);
    const bool changed = fEditor->EditShortcutOfVariable();
    // The step was opened before the outcome was known, so it is taken out again if nothing
    // changed.
    if (!changed) fEditor->DropUndoStep();
    fRefreshPending = true;
    if (changed && onChanged) onChanged();
    return;
  }
  if (property == kPropAdvancedProperties) {
    // The plug-in's own dialog edits the area; the form is changed whatever it did.
    EditPluginAreaProperties(*fEditor);
    fRefreshPending = true;
    if (onChanged) onChanged();
    return;
  }
  if (property == kPropKindName && !HoldsNoValue(command)) {
    // ChangeKindOfSelection drops this step itself if no object changed, and asks for the refresh
    // too.
    fEditor->BeginUndoStep(label);
    ChangeKindOfSelection(Std(text));
    return;
  }
  // This branch applies with nothing selected, when the rows stand for the form.
  if (LayoutEditor::IsMarkerProperty(property) && !fEditor->HasSelection()) {
    // An output marker's place: emptied takes the marker out; a value outside its neighbours is
    // refused and the row shows the marker's place again.
    int32_t number = 0;
    const bool emptied = HoldsNoValue(command) || Std(text).find_first_not_of(' ') == std::string::npos;
    const bool read = emptied || ParseNumber(Std(text), &number);
    // A null pointer takes the marker out. The outcome is negative for a refusal, 0 for no change
    // and positive for a change; text that is no number is made a refusal here.
    const int16_t outcome = read ? fEditor->SetMarkerFromProperty(property, emptied ? nullptr : &number) : int16_t(-1);
    if (outcome < 0) TbSysBeep(5);
    fRefreshPending = true;
    if (outcome > 0 && onChanged) onChanged();
    return;
  }
  if (HoldsNoValue(command)) {
    // An empty command is not an order to clear the objects, and it leaves no step in the history.
    return;
  } else if (IsTextProperty(property)) {
    value = PropertyValue::Text(Std(text));
  } else if (row && dynamic_cast<DropDownPropertyDisplayer*>(row)) {
    const int32_t choice = command.FindChoiceIndex(nullptr);
    // Nothing chosen, so nothing is set; entries count from 1.
    if (choice <= 0) return;
    value = PropertyValue::Number(choice);
  } else if (row && dynamic_cast<EditPropertyDisplayer*>(row)) {
    int32_t number = 0;
    if (!ParseNumber(Std(text), &number)) {
      // What cannot be a number leaves the objects as they were and the row shows their value again.
      TbSysBeep(5);
      fRefreshPending = true;
      return;
    }
    value = PropertyValue::Number(number);
  } else {
    value = PropertyValue::Number(command.GetLong());
  }
  fEditor->BeginUndoStep(label);
  // The same test as in LoadValues, so a change goes to the very thing whose value the row shows.
  LayoutGridEditing* parts = PartsShown(fEditor);
  const bool changed = parts ? parts->SetPartProperty(property, value) : fEditor->SetPropertyOfSelection(property, value);
  if (!changed) fEditor->DropUndoStep();
  // The rows are made again at the next idle pass: the control that sent the change is still at work.
  fRefreshPending = true;
  if (changed && onChanged) onChanged();
}

// Every selected object of another kind becomes one of that kind; the first that cannot stops it.
void PropertiesPanel::ChangeKindOfSelection(const std::string& kindName) {
  // Collected beforehand, because changing a kind replaces the object, which would disturb a walk
  // through the selection.
  std::vector<LayoutObject*> objects;
  fEditor->ForEachSelectedObject([&](LayoutObject& object) { objects.push_back(&object); });
  bool changed = false;
  for (LayoutObject* object : objects) {
    // An object already of that kind is passed over; if all are, the undo step is dropped below.
    if (KindName(object->GetKind()) == kindName) continue;
    if (!fEditor->ChangeObjectKind(object, kindName)) {
      TbSysBeep(0);
      // What was converted before the refusal stays converted, and with at least one such object
      // the undo step stays too.
      break;
    }
    changed = true;
  }
  // The chooser lets go of the objects replaced at once; the rows are made again at the next idle pass.
  if (changed) FillChooser();
  else fEditor->DropUndoStep();
  fRefreshPending = true;
  if (changed && onChanged) onChanged();
}

// The chooser, step buttons, options and tabs are answered first, then the range of property
// numbers; 1 reports the message as handled. Messages during loading, or from a sender that is no
// control, go on to VView.
intptr_t PropertiesPanel::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (!fLoading && AsControl(sender)) {
    switch (code) {
      case kObjectChooserCommand: ChooseObject(ChosenObject()); return 1;
      case kPreviousObjectCommand: StepObject(-1); return 1;
      case kNextObjectCommand: StepObject(1); return 1;
      case kChooserSourceCommand:
      case kChooserSortCommand: {
        // Either box sends both settings along, each read from its own command.
        VCommand* source = GetCommand(kChooserSourceCommand);
        VCommand* sort = GetCommand(kChooserSortCommand);
        SetChooserOptions(source && source->GetLong() == 1, sort && sort->GetLong() == 1);
        return 1;
      }
      case kThemesCommand: {
        VCommand* themes = GetCommand(kThemesCommand);
        SetThemesShown(themes && themes->GetLong() == 1);
        return 1;
      }
      case kThemeTabsCommand:
        // `parameter` carries the command of the tab chosen: kFirstThemeTabCommand + 1 opens the
        // second list. A lower value would wrap to a huge index, hence the test.
        if (parameter >= kFirstThemeTabCommand) ChooseThemeList(size_t(parameter - kFirstThemeTabCommand));
        return 1;
      default: break;
    }
  }
  if (code >= kFirstFormProperty && code <= kLeastPropertySetSize && !fLoading && AsControl(sender)) {
    if (VCommand* command = GetCommand(code)) HandlePropertyCommand(*command);
    return 1;
  }
  return VView::SendMessage(sender, code, parameter);
}

// The window

namespace {

void ShowWindowFor(LayoutEditor* editor) {
  FormEditorState& s = State();
  // In the order top, left, bottom, right. This place serves when there is no layout window;
  // otherwise the window stands 8 to the right of that one's content, level with its top.
  TbRect bounds{60, 720, int16_t(60 + kWindowHeight), int16_t(720 + kWindowWidth)};
  if (TbWindowPtr layout = LayoutEditorWindow(); layout && TbIsWindow(layout)) {
    TbRect content{};
    TbGetWindowContentRect(layout, &content);
    bounds = TbRect{content.top, int16_t(content.right + 8), int16_t(content.top + kWindowHeight),
                    int16_t(content.right + 8 + kWindowWidth)};
  }
  // A Pascal string: the first byte is the length, 10.
  static const unsigned char kTitle[] = "\x0AProperties";
  s.propertiesWindow =
      NewProcessWindow(bounds, false, kTitle, true, kDocumentProc, kTbInFrontOfAll, true, kPropertiesWindowReference);
  // The panel pointer stays null, so the window counts as not shown and opening can be tried
  // again.
  if (!s.propertiesWindow) return;
  s.propertiesHost = new VWindow(nullptr, s.propertiesWindow);
  const VRect place(0, 0, kWindowWidth, kWindowHeight);
  s.propertiesPanel = new PropertiesPanel(s.propertiesHost, &place, editor);
  s.propertiesPanel->SetSize(kWindowWidth, kWindowHeight, kRedrawNone);
  s.propertiesPanel->SetVisible(true);
  s.propertiesPanel->onChanged = [] { RefreshLayoutWindow(); };
  s.propertiesPanel->onSelectionChanged = [] { RefreshLayoutWindow(); };
  s.propertiesPanel->Refresh();
  s.propertiesHost->TakeFocus();
  // Keys are left to the other windows until the mouse is pressed in this one.
  s.propertiesHasKeys = false;
  s.propertiesPanel->Invalidate(kRedrawLater);
}

}  // namespace

void OpenPropertiesWindow() {
  if (IsPropertiesWindowShown()) return;
  ShowWindowFor(CurrentLayoutEditor());
}

// Takes down panel, host and window in that order, from the inside out, and clears each pointer,
// so a second call finds nothing to do.
void ClosePropertiesWindow() {
  FormEditorState& s = State();
  if (s.propertiesPanel) {
    // Saves the list's state while the list still exists.
    s.propertiesPanel->PrepareToClose();
    delete s.propertiesPanel;
  }
  s.propertiesPanel = nullptr;
  delete s.propertiesHost;
  s.propertiesHost = nullptr;
  // The window goes last, after the views placed in it, and is skipped if it no longer exists.
  if (s.propertiesWindow && TbIsWindow(s.propertiesWindow)) TbDisposeWindow(s.propertiesWindow);
  s.propertiesWindow = nullptr;
  s.propertiesHasKeys = false;
}

void TogglePropertiesWindow() {
  if (IsPropertiesWindowShown()) ClosePropertiesWindow();
  else OpenPropertiesWindow();
}

bool IsPropertiesWindowShown() { return State().propertiesPanel != nullptr; }
TbWindowPtr PropertiesWindow() { return State().propertiesWindow; }
PropertiesPanel* ThePropertiesPanel() { return State().propertiesPanel; }

void RefreshPropertiesWindow() {
  FormEditorState& s = State();
  if (!s.propertiesPanel) return;
  // SetEditor refreshes on its own, so either branch does it once.
  if (s.propertiesPanel->Editor() != CurrentLayoutEditor()) s.propertiesPanel->SetEditor(CurrentLayoutEditor());
  else s.propertiesPanel->Refresh();
}

void PropertiesWindowIdle() {
  if (VWindow* host = State().propertiesHost) host->IdleAll(false);
}

// Offers an event to this window; true means it was used up here, false leaves it to the other
// windows.
bool TakePropertiesWindowEvent(const TbEventRecord& event) {
  FormEditorState& s = State();
  if (!s.propertiesWindow || !s.propertiesHost) return false;
  switch (event.what) {
    case 0:
      // The event stays the other windows' too.
      PropertiesWindowIdle();
      return false;
    case kTbMouseDown:
    case kTbMouseUp: {
      TbWindowPtr under = nullptr;
      const int16_t part = TbFindWindow(event.where, &under);
      // The keyboard follows the last press: in this window, or in the editor's.
      if (event.what == kTbMouseDown) s.propertiesHasKeys = under == s.propertiesWindow;
      // A press elsewhere has by now taken the keys from this window, and the event is left for
      // its owner.
      if (under != s.propertiesWindow) return false;
      // A release goes to the views whatever part of the window it falls on.
      if (event.what == kTbMouseUp) {
        VClic clic(event, s.propertiesWindow);
        s.propertiesHost->HandleClick(clic);
        return true;
      }
      if (TbFrontWindow() != under) TbSelectWindow(under);
      if (!s.propertiesHost->IsInActiveWindow()) s.propertiesHost->TakeFocus();
      if (part == kTbInGoAway) {
        // Closing deletes the host and the panel, so nothing after this may use them.
        if (TbTrackGoAway(under, event.where)) ClosePropertiesWindow();
      } else if (part == kTbInDrag) {
        VClic clic(event, s.propertiesWindow);
        s.propertiesHost->DragWindow(clic);
      } else if (part == kTbInContent) {
        VClic clic(event, s.propertiesWindow);
        clic.CountClicks();
        s.propertiesHost->HandleClick(clic);
      }
      return true;
    }
    case kTbKeyDown:
    case kTbAutoKey: {
      // Comes before the undo test, so that Command-Z too is left alone when the keys belong
      // elsewhere.
      if (!s.propertiesHasKeys) return false;
      // Command-Z undoes the form's last step here as in the layout window (with shift: redoes it).
      if (const uint8_t c = uint8_t(event.message & 0xFF); (event.modifiers & kTbCmdKey) && (c == 'z' || c == 'Z')) {
        if (!UndoLayoutEditing((event.modifiers & kTbShiftKey) == 0)) TbSysBeep(5);
        return true;
      }
      VKeySwitch key(event, 0);
      s.propertiesHost->HandleKey(key);
      return true;
    }
    case kTbUpdateEvt:
      // Another window's update has to be left unclaimed, so that its owner can paint it.
      if (TbWindowFromMessage(event.message) != s.propertiesWindow) return false;
      PaintWindowUpdate(s.propertiesHost);
      return true;
    default:
      return false;
  }
}
