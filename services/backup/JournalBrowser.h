// JournalBrowser: the operations of a journal as the server's journal browser lists them, one row
// per operation (row r from 1 shows operation first + r, its header the low 32 bits of that number),
// the text of each column kind, the row chosen and whether the rollback to it may start.
// `OpenJournalBrowser` shows the current journal in the dialog "BackupLogReader" and starts the
// rollback chosen there (`RollBackTo`).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "server/index/xBackupLogParser.h"

enum JournalColumnKind : int16_t {
  kJournalColumnOperation = 1,  // the operation type's name
  kJournalColumnTable = 2,
  kJournalColumnUser = 3,
  kJournalColumnDate = 4,
  kJournalColumnTime = 5,
  kJournalColumnFirstValue = 6,   // the 16-bit value after the type
  kJournalColumnRecord = 7,       // the 32-bit value after the user
  kJournalColumnLength = 8,       // the last 32-bit value
};
constexpr int16_t kJournalBrowserColumns = 5;  // kinds 1 to 5 when the browser opens

class JournalBrowser {
 public:
  // The parser's error, or 208 without a file; an error leaves no journal open.
  int16_t Open(const std::string& path);
  bool IsOpen() const { return fParser != nullptr; }
  int64_t FirstNumber() const { return fFirst; }
  int64_t Count() const { return fParser ? fLast - fFirst : 0; }
  // Operation `first + row`; false outside the journal.
  bool Operation(int64_t row, JournalRecord* record);
  std::string CellText(int16_t kind, int64_t row);
  // A field column's text: the field's value in the record the operation wrote, when the operation
  // wrote a record of that table (not for a deletion); empty otherwise.
  std::string FieldText(int64_t row, int16_t table, int16_t field);
  std::string RowHeader(int64_t row) const;
  // Row 0 chooses none; a row beyond the journal is refused.
  void Select(int64_t row);
  int64_t SelectedRow() const { return fSelected; }
  int64_t SelectedOperation() const { return fSelected == 0 ? 0 : fFirst + fSelected; }
  // The rollback may start once a row is chosen and a backup to restore exists.
  bool MayIntegrate(bool backupExists) const { return backupExists && fSelected != 0; }

 private:
  std::unique_ptr<xBackupLogParser> fParser;
  int64_t fFirst = 0;
  int64_t fLast = 0;
  int64_t fSelected = 0;
};

// The server's journal browser, run in the calling language process: the scheduler of backups is
// held meanwhile. The rollback chosen in it runs before it answers: 0, or the rollback's error;
// 1 when the dialog closed without one.
int16_t OpenJournalBrowser();
// The path of the last backup of the open database when that file exists, else empty.
std::string LastBackupToRestore();
