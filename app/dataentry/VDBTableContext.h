// VDBTableContext: how the entry context and the navigation ask a form's table for its records: the
// count and the current position of the process's selection, going to the n-th record, unloading,
// deleting and creating one. The state it walks is the process's own (the commands' database
// access, the server's on a client), so the context only holds the table's number. Reference
// counted from 1; the last Release deletes it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

struct SubrecordState;

class VDBTableContext {
 public:
  explicit VDBTableContext(int16_t table) : fTable(table) {}
  virtual ~VDBTableContext() = default;
  VDBTableContext(const VDBTableContext&) = delete;
  VDBTableContext& operator=(const VDBTableContext&) = delete;

  void Retain() { ++fReferences; }
  void Release() {
    if (--fReferences == 0) delete this;
  }
  int16_t GetTable() const { return fTable; }

  virtual int32_t GetRecordCount() const = 0;
  // Moves whenever the records walked change as a whole (a new selection, a subrecord added or
  // removed): a list compares it to know that its rows must be read again.
  virtual int32_t GetSelectionStamp() const = 0;
  virtual TbHandle GetCurrentRecord() const = 0;
  // 0-based; -1 when the position lies outside the selection.
  virtual int32_t GetCurrentIndex() const = 0;
  // Another index unloads the current record and takes the position without loading it.
  virtual void SetCurrentIndex(int32_t index) = 0;
  // Loads the record at the index (nothing asked when it is loaded already); whether one is loaded.
  virtual bool GoToIndex(int32_t index, bool readOnly) = 0;
  virtual bool UnloadCurrent(bool keepPosition) = 0;
  virtual bool DeleteAt(int32_t index) = 0;
  virtual bool HasPrevious() const = 0;
  virtual bool HasNext() const = 0;
  // The subrecord state and the subtable field a subtable's context walks; false for a table.
  virtual bool GetSubtableLink(SubrecordState** state, int16_t* field) const {
    *state = nullptr;
    *field = 0;
    return false;
  }

 private:
  int16_t fTable;
  int32_t fReferences = 1;
};

// The context of a real table, whose records are the process's selection of it.
class VDBTableContext_Table : public VDBTableContext {
 public:
  using VDBTableContext::VDBTableContext;
  int32_t GetRecordCount() const override;
  int32_t GetSelectionStamp() const override;
  TbHandle GetCurrentRecord() const override;
  int32_t GetCurrentIndex() const override;
  void SetCurrentIndex(int32_t index) override;
  bool GoToIndex(int32_t index, bool readOnly) override;
  bool UnloadCurrent(bool keepPosition) override;
  bool DeleteAt(int32_t index) override;
  bool HasPrevious() const override;
  bool HasNext() const override;
  // Deletes the records of a set (a list's highlighted rows): refused with the access error for a
  // user outside the table's delete group; an alert says so when some of several could not be
  // deleted. How many were deleted, in *deleted; false when refused.
  bool DeleteRecordsOfSet(const std::vector<int32_t>& records, int32_t* deleted);
};

// The context of a subtable: its records are the subrecords chained from a subtable field of the
// holding table's current record (read afresh at each call: the parent's buffer may be another by
// then), the current one the field's current subrecord. GetTable() is the holding table's number.
class VDBTableContext_SubTable : public VDBTableContext {
 public:
  VDBTableContext_SubTable(int16_t table, int16_t field) : VDBTableContext(table), fField(field) {}
  int32_t GetRecordCount() const override;
  int32_t GetSelectionStamp() const override;
  TbHandle GetCurrentRecord() const override;
  int32_t GetCurrentIndex() const override;
  void SetCurrentIndex(int32_t index) override;
  bool GoToIndex(int32_t index, bool readOnly) override;
  bool UnloadCurrent(bool keepPosition) override;
  // Past the chain's end nothing is deleted and the answer is true.
  bool DeleteAt(int32_t index) override;
  bool HasPrevious() const override;
  bool HasNext() const override;
  bool GetSubtableLink(SubrecordState** state, int16_t* field) const override;
  // A new subrecord at the chain's end, made current; false when memory lacks.
  bool CreateRecord();
  int16_t GetField() const { return fField; }

 private:
  int16_t fField;
};

// A context of the table, null outside the structure's tables.
VDBTableContext* NewTableContext(int16_t table);
// A context of the subtable held by a subtable field of the table (the field found by searching the
// table's fields, and their subtables', for the descriptor); null when no field holds it.
VDBTableContext* NewTableContext(int16_t table, TbHandle subtable);

// A number stamped on the current record when it was loaded or made (0 when none is current):
// compared to notice that the current record changed. On the server, whose buffers stay with
// their record, the record's number tells the change instead.
int32_t GetCurrentRecordSerial(const VDBTableContext* context);
