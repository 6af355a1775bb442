// RecordWalkPlugin: a plug-in as the tests build one, which holds records through the entry it is
// handed the way a method does: it adds three records to a set, uses the set as the selection, walks
// it forwards past the end and back before the start, goes to records by position and by number, and
// clears the set; every step writes down its error and its answer.
#include <cstdint>
#include <cstring>

#include "toolbox/values/EngineBlock.h"

using Entry = void (*)(int16_t selector, EngineBlock* block);

namespace {

enum : int16_t {
  kCreateRecord = 1,
  kSaveRecord = 2,
  kNextRecord = 3,
  kPreviousRecord = 4,
  kGotoSelectedRecord = 5,
  kRecordsInSelection = 6,
  kFirstRecord = 8,
  kBeforeSelection = 15,
  kEndSelection = 16,
  kUseSet = 29,
  kIsRecordLocked = 40,
  kLoadRecord = 42,
  kSelectedRecordNumber = 51,
  kRecordNumber = 73,
  kAddToSet = 74,
  kCreateEmptySet = 75,
  kClearSet = 76,
  kGotoRecord = 96,
};

struct Recorder {
  int32_t* answers;
  int32_t count = 0;
  void Put(int32_t error, int32_t answer) {
    answers[count++] = error;
    answers[count++] = answer;
  }
};

EngineBlock Block(int16_t table, int32_t record = 0) {
  EngineBlock b{};
  b.table = table;
  b.record = record;
  b.first = -77;  // a result field set to a known value, to see whether it was written
  return b;
}

void Named(EngineBlock& b, const char* name) {
  b.text[0] = uint8_t(std::strlen(name));
  std::memcpy(b.text + 1, name, b.text[0]);
}

// The answer at 272, or the record number at 4 for the selectors that write it there.
void Step(Entry entry, Recorder& r, int16_t selector, int16_t table, int32_t record = 0, const char* set = nullptr) {
  EngineBlock b = Block(table, record);
  if (set) Named(b, set);
  entry(selector, &b);
  r.Put(b.error, selector == kRecordNumber ? b.record : int32_t(b.first));
}

}  // namespace

// answers: two words per step (error, answer); the number of words written comes back.
extern "C" int32_t RunRecordWalk(Entry entry, int16_t table, const char* set, int32_t* answers) {
  Recorder r{answers};
  Step(entry, r, kCreateEmptySet, table, 0, set);
  for (int i = 0; i < 3; ++i) {
    Step(entry, r, kCreateRecord, table);
    Step(entry, r, kSaveRecord, table);
    Step(entry, r, kAddToSet, table, 0, set);
  }
  Step(entry, r, kUseSet, table, 0, set);
  Step(entry, r, kRecordsInSelection, table);
  Step(entry, r, kFirstRecord, table);
  Step(entry, r, kRecordNumber, table);
  Step(entry, r, kNextRecord, table);
  Step(entry, r, kNextRecord, table);
  Step(entry, r, kSelectedRecordNumber, table);
  Step(entry, r, kEndSelection, table);
  Step(entry, r, kNextRecord, table);
  Step(entry, r, kEndSelection, table);
  Step(entry, r, kLoadRecord, table);
  Step(entry, r, kGotoSelectedRecord, table, 1);
  Step(entry, r, kRecordNumber, table);
  Step(entry, r, kGotoSelectedRecord, table, 3);
  Step(entry, r, kPreviousRecord, table);
  Step(entry, r, kPreviousRecord, table);
  Step(entry, r, kSelectedRecordNumber, table);
  Step(entry, r, kBeforeSelection, table);
  Step(entry, r, kIsRecordLocked, table);
  Step(entry, r, kGotoRecord, table, 2);
  Step(entry, r, kRecordsInSelection, table);
  Step(entry, r, kRecordNumber, table);
  Step(entry, r, kGotoRecord, table, 3);
  Step(entry, r, kClearSet, table, 0, set);
  Step(entry, r, kRecordsInSelection, table);
  Step(entry, r, 9999, table);
  return r.count;
}
