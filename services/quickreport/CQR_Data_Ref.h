// CQR_Data_Ref: where a quick-report column takes its values: a field of a table (or a field of a
// subtable, one value per subrecord), a formula of the language, or a process variable. A reference
// fetches the value for the current record, names itself, tells its type code, adds itself to a
// table's sort, and is stored as one chunk of the report document.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "server/engine/Sorting.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VStrInMem.h"

class CIFF_File;
class CQR_Document;
class VString;
class VValue;
struct IFFContext;

constexpr uint32_t kQRFieldChunk = TbFourCC("Fild");
constexpr uint32_t kQRFormulaChunk = TbFourCC("Frml");
constexpr uint32_t kQRVariableChunk = TbFourCC("Var ");

class CQR_Data_Ref : public VObject {
 public:
  virtual void ShortName(VString& text) const;
  virtual void DisplayName(VString& text, int16_t table, bool flag) const = 0;
  // A new value for the current record, owned by the caller; null when there is none.
  virtual VValue* FetchValue(int16_t table) const = 0;
  virtual void AddSortCriterion(std::vector<SortCriterion>& criteria, bool ascending) const = 0;
  virtual int16_t ValueType() const = 0;
  virtual int32_t Write(CIFF_File& file, IFFContext& context) const = 0;
  virtual int32_t Read(CIFF_File& file, IFFContext& context, const CQR_Document& report) = 0;
  virtual int16_t TableNumber() const { return 0; }
  virtual bool IsPlainValueType() const;
  virtual bool NeedsRelatedRecords(int16_t) const { return false; }
  virtual bool IsSortableType() const;
  virtual int16_t FormulaNumber() const { return 0; }
  virtual void SetFormulaNumber(int16_t) {}
  virtual int32_t SubrecordCount() const { return 1; }
  virtual VValue* FetchSubrecordValue(int32_t) const { return nullptr; }
  virtual bool IsSubfield() const { return false; }
  virtual CQR_Data_Ref* Copy() const = 0;
};

class CQR_Data_Field_Ref : public CQR_Data_Ref {
 public:
  CQR_Data_Field_Ref(int16_t table = -1, int16_t field = -1, int16_t subfield = 0)
      : fTable(table), fField(field), fSubfield(subfield) {}

  void ShortName(VString& text) const override;
  void DisplayName(VString& text, int16_t table, bool flag) const override;
  VValue* FetchValue(int16_t table) const override;
  void AddSortCriterion(std::vector<SortCriterion>& criteria, bool ascending) const override;
  int16_t ValueType() const override;
  int32_t Write(CIFF_File& file, IFFContext& context) const override;
  int32_t Read(CIFF_File& file, IFFContext& context, const CQR_Document& report) override;
  int16_t TableNumber() const override { return fTable; }
  bool NeedsRelatedRecords(int16_t table) const override { return fTable != table; }
  bool IsSubfield() const override { return fSubfield != 0; }
  int32_t SubrecordCount() const override;
  VValue* FetchSubrecordValue(int32_t i) const override;
  CQR_Data_Ref* Copy() const override { return new CQR_Data_Field_Ref(*this); }

  int16_t Field() const { return fField; }
  int16_t Subfield() const { return fSubfield; }

 private:
  // The subrecords of the field in the current record, in chain order.
  std::vector<TbHandle> Subrecords() const;

  int16_t fTable;
  int16_t fField;
  int16_t fSubfield;
};

class CQR_Data_Formula_Ref : public CQR_Data_Ref {
 public:
  // The code is copied; the type is asked for on first need.
  CQR_Data_Formula_Ref(TbHandle code, int16_t number, int16_t table);
  CQR_Data_Formula_Ref();  // for reading: no code, number -1
  CQR_Data_Formula_Ref(const CQR_Data_Formula_Ref& other);
  ~CQR_Data_Formula_Ref() override;
  CQR_Data_Formula_Ref& operator=(const CQR_Data_Formula_Ref&) = delete;

  void DisplayName(VString& text, int16_t table, bool flag) const override;
  VValue* FetchValue(int16_t table) const override;
  void AddSortCriterion(std::vector<SortCriterion>& criteria, bool ascending) const override;
  int16_t ValueType() const override;
  int32_t Write(CIFF_File& file, IFFContext& context) const override;
  int32_t Read(CIFF_File& file, IFFContext& context, const CQR_Document& report) override;
  bool NeedsRelatedRecords(int16_t) const override { return true; }
  int16_t FormulaNumber() const override { return fNumber; }
  void SetFormulaNumber(int16_t n) override;
  CQR_Data_Ref* Copy() const override { return new CQR_Data_Formula_Ref(*this); }

  TbHandle Code() const { return fCode; }

 private:
  static constexpr uint8_t kTypeUnknown = 127;

  TbHandle fCode = nullptr;
  VStr<8> fLabel;
  int16_t fNumber = -1;
  int16_t fTable = 0;
  mutable uint8_t fType = kTypeUnknown;
};

class CQR_Data_Var_Ref : public CQR_Data_Ref {
 public:
  explicit CQR_Data_Var_Ref(const VString* name = nullptr);
  CQR_Data_Var_Ref(const CQR_Data_Var_Ref& other) : CQR_Data_Ref(other), fName(other.fName) {}

  void DisplayName(VString& text, int16_t table, bool flag) const override;
  VValue* FetchValue(int16_t table) const override;
  void AddSortCriterion(std::vector<SortCriterion>&, bool) const override {}
  int16_t ValueType() const override;
  int32_t Write(CIFF_File& file, IFFContext& context) const override;
  int32_t Read(CIFF_File& file, IFFContext& context, const CQR_Document& report) override;
  CQR_Data_Ref* Copy() const override { return new CQR_Data_Var_Ref(*this); }

 private:
  VStr<63> fName;
};

// A reference made from a text parsed against the main table: a field reference when the text names
// one field ("[Table]Field", with "'Subfield" for a field of a subtable), a formula otherwise; null
// when the text is no sound formula. A number of 0 or less takes the report's next formula number.
CQR_Data_Ref* NewReferenceFromText(const VString& text, CQR_Document& report, int16_t number);
