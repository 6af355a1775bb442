// PropertiesWindow: the form editor's floating properties window. Its panel holds the commands of
// the property rows (their titles the property names) and the property list, fills each shown
// row's command with the selection's value (none when the selected objects differ) and turns the
// commands the rows send up into changes of the selected objects, or of the form with nothing
// selected. The window follows the layout editor's selection.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "design/formeditor/PropertiesChoosers.h"
#include "design/formobjects/PropertyEditingContext.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/views/VCommandMgr.h"
#include "toolbox/views/VView.h"

class LayoutEditor;
class PropertyList;
class VCheckBox;
class VPushButton;
class VTextDropDown;

// The commands of the window's own controls, above the property numbers.
enum : int32_t {
  kObjectChooserCommand = 530,
  kPreviousObjectCommand = 531,
  kNextObjectCommand = 532,
  kChooserSourceCommand = 533,
  kChooserSortCommand = 534,
  kThemesCommand = 535,
  kThemeTabsCommand = 540,
  kFirstThemeTabCommand = 541,
};

class PropertiesPanel : public VView, public PropertyEditingContext {
 public:
  PropertiesPanel(VFrame* parent, const VShape* shape, LayoutEditor* editor);
  ~PropertiesPanel() override;

  PropertyList* List() const { return fList; }
  LayoutEditor* Editor() const { return fEditor; }
  void SetEditor(LayoutEditor* editor);
  // The object chooser: its entries (the form first) and the one shown; 0 for several objects.
  const std::vector<ObjectChoice>& ObjectChoices() const { return fChoices; }
  int32_t ChosenObject() const;
  // Element n of the chooser chosen: the form (1) or an object, then shown in the list.
  void ChooseObject(int32_t element);
  // The element delta steps away, over the separators; a beep past either end.
  void StepObject(int32_t delta);
  // The tab of that theme list (from 0) chosen: its themes in its display mode.
  void ChooseThemeList(size_t index);
  void SetChooserOptions(bool withSource, bool sorted);
  // The themes box: kept for the program and handed to the list.
  void SetThemesShown(bool shown);
  VTextDropDown* Chooser() const { return fChooser; }
  VCheckBox* ThemesBox() const { return fThemes; }
  std::vector<VCheckBox*> OptionBoxes() const { return {fWithSource, fSorted, fThemes}; }
  const std::vector<VPushButton*>& Tabs() const { return fTabs; }
  // The rows shown for the selection as it now stands, with its values.
  void Refresh();
  // Called after a change of the form through the list.
  std::function<void()> onChanged;
  // Called after the chooser changed the editor's selection.
  std::function<void()> onSelectionChanged;

  VCommand* GetCommand(int32_t number) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void PrepareToClose() override;
  void Idle(bool mouseDown) override;

  int32_t CountSelectedObjects() const override;
  void ForEachSelectedObject(const std::function<void(const LayoutObject&)>& visit) const override;
  int16_t GetFormPropertyState(int32_t property) const override;
  int16_t GetObjectPropertyState(const LayoutObject& object, int32_t property) const override;
  bool IsUserModeEditor() const override;
  bool HasCurrentForm() const override { return fEditor != nullptr; }
  bool CanEditForm() const override { return fEditor != nullptr; }
  void HandlePropertyCommand(const VCommand& command) override;

 private:
  void LoadValues();
  void MakeControls();
  void LayOut(int32_t width, int32_t height);
  void FillChooser();
  void ChangeKindOfSelection(const std::string& kindName);
  VCommandMgr fCommands;
  VTextDropDown* fChooser = nullptr;  // the controls are children
  VPushButton *fPrevious = nullptr, *fNext = nullptr;
  std::vector<VPushButton*> fTabs;
  VCheckBox *fWithSource = nullptr, *fSorted = nullptr, *fThemes = nullptr;
  std::vector<ObjectChoice> fChoices;
  PropertyList* fList = nullptr;  // a child
  LayoutEditor* fEditor;
  bool fLoading = false;
  bool fRefreshPending = false;
};

// The window, shown beside the layout window; hidden again by the same call.
void TogglePropertiesWindow();
void OpenPropertiesWindow();
void ClosePropertiesWindow();
bool IsPropertiesWindowShown();
TbWindowPtr PropertiesWindow();
PropertiesPanel* ThePropertiesPanel();
// The list shown again for the editor's selection (after a selection or a change in the layout window).
void RefreshPropertiesWindow();
// Idle time: the rows made again after a change (the loops of the editor's processes call it).
void PropertiesWindowIdle();
// The window's presses, keys and updates; false for any other event.
bool TakePropertiesWindowEvent(const TbEventRecord& event);
