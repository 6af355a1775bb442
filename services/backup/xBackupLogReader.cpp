/*
 * Parses and indexes a journal in Open, then serves single operations by number through the parser
 * it keeps.
 */
#include "services/backup/xBackupLogReader.h"

#include <utility>

int16_t xBackupLogReader::Open(const std::string& path) {
  fParser.reset();
  fFirst = fLast = 0;
  if (path.empty()) return kJournalNoFile;
  auto parser = std::make_unique<xBackupLogParser>(path);
  if (int16_t err = parser->Open(nullptr)) return err;
  if (int16_t err = parser->Analyse(nullptr, true); err != 0 && err != kJournalMarksUnmatched) return err;
  fFirst = parser->Header().firstOperation;
  fLast = parser->LastOperation();
  // The parser is kept only once every step has passed, so IsOpen implies an indexed journal.
  fParser = std::move(parser);
  return 0;
}

bool xBackupLogReader::GetOperation(int64_t number, JournalRecord* record) {
  // fFirst itself is excluded: with fFirst 0 and fLast 3, numbers 1 to 3 are served.
  if (!fParser || number <= fFirst || number > fLast) return false;
  if (fParser->PositionAfter(number - 1) == 0) return false;
  return fParser->ReadNextOperation(record) && record->operation == number;
}

std::vector<uint8_t> xBackupLogReader::GetData(int64_t number) {
  JournalRecord record;
  return GetOperation(number, &record) ? std::move(record.data) : std::vector<uint8_t>();
}
