// RelationPropertiesDialog: the "Relation Properties" dialog of the relation that starts at a field (form
// "Relation Properties"): the two fields by their full names (another related field of the same type
// may be typed as "[Table]Field"), the automatic behaviours both ways, automatic assignment, creation and
// wildcard, the choice field, the deletion control and the line's colour. Applied to the source field under its table's
// edit lock and committed as a relation.
#pragma once

#include <cstdint>
#include <string>

#include "design/structure/StructureState.h"
#include "toolbox/dialogs/VDialQ9.h"

class RelationPropertiesDialog : public VDialQ9 {
 public:
  RelationPropertiesDialog(TableBox* box, int16_t field);
  ~RelationPropertiesDialog() override;
  bool ApplyRelationProperties();
  // What an object's event does (the dialog's call-back).
  void RelationPropertiesEvent(const std::string& name);

 protected:
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool CanAccept(const std::string& name, int16_t page) override;

 private:
  void FillRelationProperties();
  // The related field typed in "EndName" taken when it is a field of the source's type.
  void ChooseRelatedField(const std::string& typed);
  void UpdateDeletionControl();
  TableBox* fBox;
  int16_t fField;
  int16_t fRelatedTable = 0, fRelatedField = 0;
  std::vector<int16_t> fChoiceFields;
};

// The dialog of the relation that starts at the field, run to its end; false without a relation.
bool OpenRelationProperties(TableBox* box, int16_t field);
RelationPropertiesDialog* OpenRelationPropertiesDialog();
// The open dialog closed without applying.
void CloseRelationProperties();
