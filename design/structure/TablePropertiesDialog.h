// TablePropertiesDialog: the "File Properties" dialog of a table (form "File Properties"): its name, the
// five access groups, its four trigger switches, whether it is invisible, whether its deletion is secured
// and its colour. A table a component keeps, or whose owner group the user is not in, is not shown. The name goes
// through the table-name rules and the structure head's lock, the switches through the head's and the
// descriptor's locks. "Apply" applies and shows the table again, "oClose" applies and closes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/structure/StructureState.h"
#include "toolbox/dialogs/VDialQ9.h"

class TablePropertiesDialog : public VDialQ9 {
 public:
  explicit TablePropertiesDialog(TableBox* box);
  ~TablePropertiesDialog() override;
  TableBox* Box() const { return fBox; }
  // The dialog's values applied to the table; false (nothing applied) on a refused name or a lock
  // held elsewhere.
  bool ApplyTableProperties();
  // What an object's event does (the dialog's call-back).
  void TablePropertiesEvent(const std::string& name);

 protected:
  bool BeforeOpen() override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool CanAccept(const std::string& name, int16_t page) override;

 private:
  void FillTableProperties();
  TableBox* fBox;
  std::vector<int32_t> fGroups;  // the groups' numbers, by popup position
};

// A table of a component that does not allow changes.
bool IsTableProtected(int16_t table);
// Whether the current user is in the table's owner group (always, without users or an owner group).
bool MayOwnTable(int16_t table);

// The dialog shown on a table (a subtable has none), run to its end; true when something was applied.
bool OpenTableProperties(TableBox* box);
TablePropertiesDialog* OpenTablePropertiesDialog();
// The open dialog closed without applying.
void CloseTableProperties();
