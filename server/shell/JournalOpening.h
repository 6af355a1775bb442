// JournalOpening: the journal of data operations at the opening of a database. The data file's
// preferences name the journal in use (its name alone when it lies beside the data file, else its
// full path); the opening replays the operations the journal holds beyond the last one the data
// file contains, with the indexes they touch, then goes on journaling in it. A journal that does not
// continue the data file (it begins after the data file's last operation, or ends before it) is
// refused: replaying it would leave a gap, and journaling on in it would number operations twice.
#pragma once

#include <cstdint>
#include <string>

constexpr char kJournalPathKey[] = "/PreferencesQ9/PreferencesDatabase/JournalFile";

// The full path of the journal the open data file names; empty when it names none.
std::string RecordedJournalPath();
// The journal in use (an empty path: none) recorded in the open data file's preferences, which are
// written at once; nothing is written when the data file names that journal already. 0 or the error.
int16_t RecordJournalInDataFile(const char* path);
// The journal the data file names opened, or created when it is missing, once the operations the
// data file misses are replayed; journaling stops when the data file names none. 0, or 3 after a
// message that names the journal and what is wrong with it.
int16_t OpenDatabaseJournal();
// The operations of the journal the data file names, from the data file's last one up to
// `journalRange` (0: the journal's last), applied to the open data file: 0; 220 when one could not
// be applied (those before it stay applied); with `checkFirst` the journal's read error when it
// cannot be read.
int16_t ReplayJournal(int64_t journalRange, bool checkFirst);

// A restore whose journal is not to be integrated: at the next opening the journal the data file
// names is set aside (its name followed by ".not-integrated") instead of replayed, and a new one
// begins at the data file's last operation, so that no operation number is given twice.
void LeaveJournalAtNextOpening();

// The last replay of a journal at an opening (the journal and when it began and ended, host seconds
// since 1970); an empty journal when none was made since the database was opened.
struct JournalIntegration {
  std::string journal;
  int64_t started = 0;
  int64_t ended = 0;
  int64_t number = 0;  // counts the integrations of this run: two in one second are still two
};
const JournalIntegration& LastJournalIntegration();
// The database closes: its integration is no longer the last of the database open (the count goes on).
void ForgetJournalIntegration();
