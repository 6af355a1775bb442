// xBackupLogReader: the journal browser's reader, a thin layer over the journal's parser: the
// numbers of the journal's first and last operations and each operation by its number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/index/xBackupLogParser.h"
#include "toolbox/values/VObject.h"

class xBackupLogReader : public VObject {
 public:
  // Replaces the parser by one on the file, analysed and indexed: 0, the parser's error, or 208
  // without a file. An error leaves no journal open.
  int16_t Open(const std::string& path);
  bool IsOpen() const { return fParser != nullptr; }
  int64_t GetFirstNumber() const { return fFirst; }
  int64_t GetCount() const { return fParser ? fLast - fFirst : 0; }
  // The operation of that number with its record data; false outside the journal or with none open.
  bool GetOperation(int64_t number, JournalRecord* record);
  std::vector<uint8_t> GetData(int64_t number);

 private:
  std::unique_ptr<xBackupLogParser> fParser;
  int64_t fFirst = 0;
  int64_t fLast = 0;
};
