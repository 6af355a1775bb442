// TablePropertiesDialog: the "File Properties" dialog of a table (form "File Properties"): its name, its
// four trigger switches, whether it is invisible and whether its deletion is secured. The name goes
// through the table-name rules and the structure head's lock, the switches through the head's and the
// descriptor's locks. "Apply" applies and shows the table again, "oClose" applies and closes.
#pragma once

#include <cstdint>
#include <string>

#include "design/structure/StructureState.h"
#include "toolbox/dialogs/VDialQ9.h"

class TablePropertiesDialog : public VDialQ9 {
 public:
  explicit TablePropertiesDialog(TableBox* box);
  ~TablePropertiesDialog() override;
  TableBox* Box() const { return fBox; }
  // The dialog's values applied to the table; false (nothing applied) on a refused name or a lock
  // held elsewhere.
  bool Apply();

 protected:
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool CanAccept(const std::string& name, int16_t page) override;

 private:
  void Fill();
  TableBox* fBox;
};

// The dialog shown on a table (a subtable has none), run to its end; true when something was applied.
bool OpenTableProperties(TableBox* box);
TablePropertiesDialog* OpenTablePropertiesDialog();
