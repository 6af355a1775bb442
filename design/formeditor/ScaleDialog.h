// ScaleDialog: the form menu's Scale: the dialog "Scale" asks for a percentage (75, 134 or one typed
// in "vRatio") and whether pictures change size too; every object of every page is then scaled, one
// step of the form's history.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/dialogs/VDialQ9.h"

class LayoutEditor;

class CScaleDialog : public VDialQ9 {
 public:
  CScaleDialog();
  int16_t Percent() const { return fPercent; }
  bool ScalesPictures() const { return fPictures; }

 protected:
  bool BeforeOpen() override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool Accepted() override;

 private:
  void SetCustom(bool custom);
  int16_t fPercent = 75;
  bool fCustom = false, fPictures = false;
};

// Asks with the dialog and scales the editor's form; false when cancelled.
bool ScaleFormAfterAsking(LayoutEditor& editor);
