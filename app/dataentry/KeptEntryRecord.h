// KeptEntryRecord: a list or a record window run from inside an entry of its table in the same
// process (a method of the bar chosen over the input form) loads its records into the record the
// entry shows: the entry's record, with what was typed into it, is kept aside while it runs and
// given back as it ends, and the entry shows it again. Only a client keeps a copy: the server's
// entries have no bar.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class RecordEntryContext;

class KeptEntryRecord {
 public:
  explicit KeptEntryRecord(int16_t table);
  ~KeptEntryRecord();
  KeptEntryRecord(const KeptEntryRecord&) = delete;
  KeptEntryRecord& operator=(const KeptEntryRecord&) = delete;

 private:
  int16_t fTable;
  RecordEntryContext* fEntry = nullptr;
  int32_t fRecord = 0;
  TbHandle fBuffer = nullptr;
};

// The record of the table entered in the input form, as a method's ADD RECORD or MODIFY RECORD
// asks, with the entry around it given its record back afterwards.
int16_t EnterRecordKeepingEntry(int16_t table, int32_t record, bool modifiable);
