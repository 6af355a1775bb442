// VEngineObjectDialog: edits what an engine object shows, a field of a table or a formula, with its
// display format, in the form "EditEngineObject". The form's one page holds both: "vTab" says which
// of the two the object takes (1 the field chosen in the outline of tables and fields "vFields", a
// double click on one accepting at once; 2 the formula of "vFormula"). The table and field are kept
// as real numbers throughout.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/VDialQ9.h"

class VEngineObject;

// The display format lists of the resources, in the order the formula page shows them.
enum EngineFormatList : int16_t {
  kAlphaFormatList = 156,
  kNumberFormatList = 74,
  kDateStyleList = 73,
  kTimeStyleList = 148,
  kBooleanFormatList = 450,
};
constexpr int16_t kEngineObjectTabList = 11003;

// What a chosen format sets: the format as a text, or an item number of the date or time styles.
struct EngineFormatChoice {
  std::string text;
  int32_t dateStyle = 0;
  int32_t timeStyle = 0;
};

class VEngineObjectDialog : public VDialQ9 {
 public:
  explicit VEngineObjectDialog(VEngineObject& object);
  ~VEngineObjectDialog() override;

  bool BeforeOpen() override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  // A double click on a field of the tree takes it and accepts the dialog.
  void ObjectDoubleClicked(const std::string& name, int16_t page, TbPoint where) override;
  bool Accepted() override;

  // The list of the field page for a field type, 0 when the type takes no format.
  static int16_t FormatListOfFieldType(int16_t type);
  // A format picked on the field page for a field of that type: element (from 1) of its list, or
  // the format typed (element 0).
  static void ChooseForField(int16_t type, int32_t element, const std::string& text, EngineFormatChoice* choice);
  // A format picked on the formula page: its position in all the lists one after the other (0 or
  // below for a typed format found in none of them). sizes: the counts of the lists in that order.
  static void ChooseForFormula(const int32_t sizes[5], int32_t position, EngineFormatChoice* choice);

  int16_t GetTable() const { return fTable; }
  int16_t GetField() const { return fField; }
  const EngineFormatChoice& GetChoice() const { return fChoice; }
  TbHandle GetFormula() const { return fFormula; }

 protected:
  // The selection of "vTab": 2 when the object takes the formula.
  bool FormulaMode();

 private:
  const std::vector<std::string>& ListOf(int16_t list) const;
  void RefreshFormatList(bool formulaMode);
  void ReadFieldSelection();
  void EditFormula();
  static int32_t Find(const std::vector<std::string>& list, const std::string& text);

  VEngineObject& fObject;
  std::vector<std::string> fAlpha, fNumber, fDate, fTime, fBoolean, fAll;
  EngineFormatChoice fChoice;
  int16_t fTable = 1;
  int16_t fField = 1;
  TbHandle fFormula = nullptr;
};

// The engine object's edit operation: the dialog opened without a parent; true when accepted.
bool EditEngineObject(VEngineObject& object);
