// xBackupColumn: a column of the journal browser's grid, its kind and its title. Simple columns
// (kinds 1 to 8) show a part of the operation's header; a table-field column (kind 9) shows a
// field's value in the record the operation wrote, once the administrator chose the field.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/VObject.h"

enum xBackupColumnKind : int16_t {
  kBackupColumnOperation = 1,  // the operation type's name
  kBackupColumnTable = 2,
  kBackupColumnUser = 3,
  kBackupColumnDate = 4,
  kBackupColumnTime = 5,
  kBackupColumnFirstValue = 6,  // the 16-bit value after the type
  kBackupColumnRecord = 7,      // the 32-bit value after the user
  kBackupColumnLength = 8,      // the last 32-bit value
  kBackupColumnTableField = 9,
};
constexpr int16_t kBackupGridColumns = 5;  // kinds 1 to 5 when the browser opens

class xBackupColumn : public VObject {
 public:
  virtual int16_t GetKind() const = 0;
  virtual std::string GetTitle() const;
};

class xBackupColSimple : public xBackupColumn {
 public:
  explicit xBackupColSimple(int16_t kind) : fKind(kind) {}
  int16_t GetKind() const override { return fKind; }

 private:
  int16_t fKind;
};

class xBackupColTableField : public xBackupColumn {
 public:
  int16_t GetKind() const override { return kBackupColumnTableField; }
  // The field's name once chosen, else the kind's title.
  std::string GetTitle() const override;
  // False for a table or field the structure does not have; the column keeps what it had.
  bool SetField(int16_t table, int16_t field);
  int16_t GetTable() const { return fTable; }
  int16_t GetField() const { return fField; }

 private:
  int16_t fTable = 0;
  int16_t fField = 0;
};
