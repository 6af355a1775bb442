// AlignDialog: the align menu's Alignment... ("Align"): a horizontal and a vertical rule ("h0" to
// "h4", "v0" to "v4": none, left or top edges, centres, right or bottom edges, equal gaps), each
// lining up or distributing ("chkHDist", "chkVDist"), optionally on one of the selected objects
// ("chkObj", "ObjList"), previewed on four sample rectangles ("vDisplay") and tried on the form with
// "bApply". The rules are kept from one use to the next in the folder's state.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/dialogs/VDialQ9.h"

class LayoutEditor;

// The dialog's rules, program-wide.
struct AlignSettings {
  int16_t horizontal = 0, vertical = 0;
  bool hDistribute = false, vDistribute = false;
};

class AlignDialog : public VDialQ9 {
 public:
  AlignDialog(LayoutEditor& editor, std::string* referenceName);
  bool IsApplied() const { return fApplied; }
  void DrawPreview();

 protected:
  bool BeforeOpen() override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  void SelectionChanged(const std::string& name, int16_t page) override;

 private:
  // The reference and its list usable only while both directions line up and one has a rule.
  void EnableReference();
  void HandleObject(const std::string& name);

  LayoutEditor& fEditor;
  std::string* fReferenceName;
  int16_t fObjectCount = 0;
  bool fApplied = false;
};

// The dialog over the editor's selection; an application tried in it is taken back, and the rules
// confirmed are applied as one step. True when the form changed.
bool RunAlignDialog(LayoutEditor& editor);
