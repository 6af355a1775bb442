// VDBTableContext: how the entry context and the navigation ask a form's table for its records: the
// count and the current position of the process's selection, going to the n-th record, unloading,
// deleting and creating one. The state it walks is the process's own (the commands' database
// access, the server's on a client), so the context only holds the table's number. Reference
// counted from 1; the last Release deletes it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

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

 private:
  int16_t fTable;
  int32_t fReferences = 1;
};

// The context of a real table, whose records are the process's selection of it.
class VDBTableContext_Table : public VDBTableContext {
 public:
  using VDBTableContext::VDBTableContext;
  int32_t GetRecordCount() const override;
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

// A context of the table, null outside the structure's tables.
VDBTableContext* NewTableContext(int16_t table);
