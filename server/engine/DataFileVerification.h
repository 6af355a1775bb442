// DataFileVerification: the check that maintenance runs over an open data file: every block that
// something names (the fixed areas, bitmap pages, the segment table, the directory, the index table
// and the indexes' page tables, every table's page directory and address pages, every live record)
// lies inside its segment, is marked used in the allocation bitmap and is named once; no block is
// marked used that nothing names; every table's chain of free numbers ends properly; every
// index's B-tree is sound; and every stored record's head and checksum are sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DataFileVerification {
  int32_t tables = 0;
  int64_t liveRecords = 0;
  int64_t freeNumbers = 0;
  int64_t blocksNamed = 0;
  int64_t outOfRange = 0;      // a block named beyond its segment's end (or in no segment)
  int64_t namedTwice = 0;      // a block named by two things
  int64_t notMarked = 0;       // a named block the bitmap says is free
  int64_t markedUnnamed = 0;   // a block marked used that nothing names
  int64_t brokenChains = 0;    // free chains that loop or run into a live entry or past the slots
  int64_t damagedRecords = 0;  // unreadable or unsound stored records
  int64_t damagedIndexes = 0;  // page tables or B-trees that cannot be sound
  std::string firstProblem;

  bool Agrees() const {
    return outOfRange == 0 && namedTwice == 0 && notMarked == 0 && markedUnnamed == 0 && brokenChains == 0 &&
           damagedRecords == 0 && damagedIndexes == 0;
  }
};

// Checks the open data file as the disk holds it (write the changes first); reads every record
// when readRecords is set.
DataFileVerification VerifyDataFile(bool readRecords);

// A stored record that cannot be loaded: its table and number.
struct DamagedRecordPlace {
  int16_t table = 0;
  int32_t record = 0;
};

struct DamagedRecordsFound {
  std::vector<DamagedRecordPlace> first;  // in table and number order, at most the limit asked
  int64_t count = 0;                      // all of them
};

// The live records of the open data file, as the disk holds them, whose place lies outside their
// segment or whose head or checksum does not hold: what a load would refuse (-10502).
DamagedRecordsFound FindDamagedRecords(size_t limit);
