// RecordSavers: a table's current record set aside while other code loads other records of the
// table, and put back afterwards as it was: its buffer with what was typed into it, its number, its
// modified, read-only and loaded marks, and the current subrecord of each of its subtable fields at
// every level. The record's lock is held as the pushed-record lock while it is aside, so that the
// loads and releases meanwhile cannot give it away. The table state is the server program's; on a
// client the records a transfer reads are loaded by the server, and a client's table has nothing
// to set aside here.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "language/commands/CommandProcessState.h"
#include "platform/porting/TbTypes.h"

// The current subrecord (and the subselection it lies in) of one subtable field of one parent
// buffer, taken from the process's subrecord states and cleared there.
class SubRecordSaver {
 public:
  SubRecordSaver(intptr_t key, int16_t field);
  // The saved state is the field's again.
  void Restore();
  // The subrecord that was current (null when none was).
  TbHandle Current() const { return fSaved.current; }

 private:
  std::pair<intptr_t, int16_t> fKey;
  SubrecordState fSaved;
};

class EditedRecordSaver {
 public:
  explicit EditedRecordSaver(int16_t table);
  // A saver never restored restores when it goes, so that no buffer or pushed lock is left behind.
  ~EditedRecordSaver() { Restore(); }
  EditedRecordSaver(const EditedRecordSaver&) = delete;
  EditedRecordSaver& operator=(const EditedRecordSaver&) = delete;
  // Whatever was loaded meanwhile is released, and the record set aside is the table's current one
  // again with its subrecords' places. Once only.
  void Restore();
  // Whether a record was set aside (the table had a current record).
  bool HoldsRecord() const { return fHolds; }

 private:
  void SaveSubrecords(intptr_t key, TbHandle descriptor);

  int16_t fTable;
  bool fHolds = false;
  bool fKeptLock = false;
  int32_t fRecord = -1;
  TbHandle fData = nullptr;
  uint8_t fChanged = 0, fReadOnly = 0, fLoaded = 0, fNewRecord = 0;
  std::vector<std::unique_ptr<SubRecordSaver>> fSubrecords;
};
