// FieldPropertiesDialog: the "Field Properties" dialog of a field, or of the fields to come one after
// the other (form "Field Properties"):
// its name, type, alphanumeric length, attributes, index (its options asked in "NewIndex" for a table of
// many records), trigger option, choice list, colour, help text and picture compression, applied to the
// field's entry under the table's edit lock. "apply" applies and shows the field again, "oClose" applies and
// closes, Escape closes without applying. A type that would break a relation is locked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/structure/StructureState.h"
#include "toolbox/dialogs/VDialQ9.h"

// The type codes of the "ListType" popup's positions from 1 (any other position means alphanumeric).
uint8_t FieldTypeOfListPosition(int32_t position);
int32_t ListPositionOfFieldType(uint8_t type);
// The alphanumeric length as the dialog stores it: 2 to 80 for alphanumeric fields, 30 for the others.
int16_t AppliedFieldLength(uint8_t type, int32_t typed);

// The colour a property dialog's "defcol" and "vPalette2" give: 0 for the default, else the palette
// index + 255; and shown back.
int16_t ColourOfDialog(VDialQ9& dialog);
void FillColour(VDialQ9& dialog, int16_t stored);

// A picture field's compression settings as its 'QT' record keeps them (the defaults without one).
constexpr int32_t kPictureCompressionBytes = 38;
struct PictureCompression {
  uint32_t compressorType = 0x6A706567;  // 'jpeg'
  uint32_t compressor = 0;
  uint32_t quality = 512;
  int16_t depth = 0;
};
PictureCompression ReadPictureCompression(const TableBox& box, int16_t field);
bool StorePictureCompression(const TableBox& box, int16_t field, const PictureCompression& settings);
bool PictureCompressionAvailable();
// The settings edited and stored again; false when cancelled or when no settings dialog is available.
bool EditCompressionOptions(TableBox* box, int16_t field);

// The index options of a field about to be indexed: without a dialog (synchronous, ratio 50) for a
// table of fewer than 1000 records, else "NewIndex" (its last choice and ratio remembered); false when
// declined. The ratio sent is (slider x 100 - 3200) / 32.
bool AskIndexOptions(TbHandle descriptor, bool* synchronous, const std::string& fieldName, int32_t* ratio);
int32_t IndexRatioOfSlider(int32_t slider);

// The table box and field the dialog shows.
struct FieldPropertiesTarget {
  TableBox* box = nullptr;
  int16_t field = 0;
};

class FieldPropertiesDialog : public VDialQ9 {
 public:
  FieldPropertiesDialog(TableBox* box, int16_t field);
  ~FieldPropertiesDialog() override;
  TableBox* Box() const { return fBox; }
  int16_t Field() const { return fField; }
  FieldPropertiesTarget Target() const { return {fBox, fField}; }
  // The dialog's values applied to the field; false (nothing applied) on a refused name, a lock held
  // elsewhere or a type that may not change.
  bool ApplyFieldProperties();
  // The last field this dialog added (0 none).
  int16_t LastAdded() const { return fLastAdded; }
  bool IsNewField() const { return fNewField; }
  // What an object's event does (the dialog's call-back).
  void FieldPropertiesEvent(const std::string& name);

 protected:
  bool BeforeOpen() override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool CanAccept(const std::string& name, int16_t page) override;

 private:
  void FillFieldProperties();
  void ResetFieldForm(bool enabled);
  bool ApplyNewField();
  // Under the lock, after an apply: the record layout and the box made again, the change sent.
  void CommitFieldChange();
  std::string TypedText(const char* name);
  int32_t TypedNumber(const char* name);
  // The entries of the field to come as the form holds them now.
  std::string NewFieldEntries();
  TableBox* fBox;
  int16_t fField;
  bool fTypeLocked = false;
  bool fNewField = false;  // the field shown is the one to come, not yet in the table
  int16_t fLastAdded = 0;
  std::vector<int32_t> fChoiceLists;  // the ids of "listchoicex"
  std::string fOfferedEntries;  // the field to come as it was offered, before the user changed it
};

// The dialog shown on the field (after selecting it), or on the field to come for -1 ("apply" adds it
// and offers the next), run to its end: the field applied, or the last one added; 0 for none.
int16_t RunFieldPropertiesDialog(TableBox* box, int16_t field);
// The open field dialog, null when none.
FieldPropertiesDialog* OpenFieldPropertiesDialog();
// The open dialog closed without applying.
void CloseFieldProperties();
