// BackupRollback: the open database brought back to a chosen operation of its journal. The last
// backup's data segments are restored beside the live ones (their paths with ".rollback"), then the
// database is opened again: the opening swaps the copies in, cuts the journal after the operation
// (keeping a time-stamped copy of it whole) and replays it up to there.
#pragma once

#include <cstdint>

// The copies made and the rollback asked of the next opening: 0; 208 when there is no last backup
// or it lacks a segment (nothing is left beside the segments then); the archive's error.
int16_t RestoreForRollback(int64_t operation);
// RestoreForRollback, then the database closed and opened again; 0 or the first error.
int16_t StartRollback(int64_t operation);
