// DataFileChanges: the server-wide marks of what changed in memory since the cache writer last
// wrote the data file. Blocks carry their own marks (records, pages); these cover the rest.
#pragma once

struct DataFileChanges {
  bool data = false;          // anything at all: the writer has work
  bool directory = false;     // a table's entry: the directory is written whole
  bool directoryHead = false; // only the head (index table, stamps)
  bool header = false;
  bool segmentTable = false;  // the table moved or grew: written whole with the header
  bool indexTable = false;
};

DataFileChanges& ChangedParts();
inline void MarkDataChanged() { ChangedParts().data = true; }
