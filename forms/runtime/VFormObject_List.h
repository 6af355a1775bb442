// VFormObject_List: the run-time object of a hierarchical list area (active kind 23). Its long-integer
// variable holds the reference of a list that the form's methods built; the object shows that list in
// its rectangle with its own font and colours, hands it its presses and keys, and raises the events the
// list reports: 44 collapsed, 43 expanded, 31 selection changed, then 13 for a double click or 4. A
// variable that holds no live list (0, a disposed list, a number never issued) shows the frame alone
// and takes no input, as does an area whose list another area of a form shows already (a list is
// shown by one area at a time, the first that showed it, until that area goes or shows another list);
// the list itself belongs to the language and is never disposed here.
// An enterable item of a list the entry settings make enterable is edited in place when the list asks
// (a double click, command-Return, or a press on the selected item followed by the double-click time,
// which the window's idle pass watches): its text is typed over in a box on its line;
// Return, Enter or a press elsewhere store it (event 20), Escape drops it.
#pragma once

#include <string>

#include "forms/runtime/VFormObject.h"
#include "toolbox/grids/HierListEditorServices.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"

class VFormObject_List : public VFormObject {
 public:
  using VFormObject::VFormObject;
  ~VFormObject_List() override;

  void Draw(VPainter& painter) override;
  bool IsInteractive() const override { return !IsDisabled(); }
  bool CanTakeFocus(int16_t how) const override;
  void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) override;
  bool HandleKey(uint8_t character, int16_t keyType, uint16_t modifiers) override;
  void GainFocus(int16_t how) override;
  bool LoseFocus(bool validate) override;
  void Idle(bool mouseDown) override;
  // A method moved or resized the area: the list takes its new place and, grown, scrolls back a line
  // when its last lines left room below them.
  void Moved(const ObjectRect& before, const ObjectRect& after) override;

  // The live list the variable names, placed in the object's rectangle; null when there is none.
  HierList* GetBoundList() const;
  bool IsEditingItem() const { return fEditItem != nullptr; }
  const std::string& GetEditedText() const { return fEditText; }

  // The editor of the list's items, which the list opens, feeds and closes (HierListEditorServices).
  bool BeginEdit(HierList* list);
  // Ends the edit running, the text going into the item when keep; false when none ran.
  bool EndEdit(HierList* list, bool keep);
  bool SaveEdit(HierList* list);
  bool TypeInEdit(uint8_t character);

 private:
  // The list placed in the object's rectangle with the record's font and size, its items editable when
  // the entry settings make the area enterable.
  void BindList(HierList* list) const;
  // The frame, with the focus mark while the area holds the focus and edits no item.
  void DrawListFrame(VPainter& painter);
  void RaiseReports(HierList* list, bool doubleClick, const HierListLook& before);
  // The two lines whose selection changed since the look drawn again at once; false when the list must
  // be drawn whole.
  bool RedrawSelectedLines(HierList* list, const HierListLook& before);
  // The text an ended edit stored in the list is reported (event 20); false when there was none.
  bool ReportEdited(HierList* list);
  void DrawEdit(HierList* list, VPainter& painter);

  mutable HierList* fShown = nullptr;  // the list this area is recorded as showing
  HierItem fEditItem = nullptr;  // the item being edited, null when none
  std::string fEditText;
  bool fEditReplaces = false;    // the whole text is selected: the next character replaces it
};

// The list areas' editors as the lists reach them.
HierListEditorServices ListAreaEditorServices();
