// DataFileOpening: which data file a structure opens with, and its opening with every check: the
// data file named for this opening, the one the structure remembers, the default beside the
// structure (its name with ".Q9D"), or a new one; the header and its version, the segments, the
// directory (the data engine's part), the structure/data link, the sort order of the indexes and
// the special states a crash or a damage leaves. Once open, structure and data file record each
// other's path. A restore that asked for a rollback is carried out first: the data file is put
// aside under a time-stamped name and the restored copy (".rollback") takes its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

// The rollback a restore asked for (operation 0: none), consumed through pendingDataFile.
// The journal (its path kept from the opening the restore ran in) is copied under a time-stamped
// name and cut back after the operation before the first segment is swapped; the opening's replay
// then brings the restored copy up to that operation.
struct RollbackRequest {
  int64_t operation = 0;
  std::vector<std::string> segmentPaths;
  std::string journalPath;
};
extern RollbackRequest& gRollback;  // a member of the server shell's state record

// The shell's opening of a data file (the data engine's OpenDataFile of three arguments is the part
// it calls for the file itself). Leaves the error as its answer and in gDatabase.openError.
int16_t OpenDataFile(const TbFileSpec& spec, int16_t interactive, uint8_t* reindexFlag, int16_t* indexToRebuild);
// 1 when the administrator cancelled.
int16_t LocateDataFile(TbFileSpec* defaultSpec, uint8_t* reindexFlag, int16_t* indexToRebuild);
// The opening's data file chosen, opened or created; pendingDataFile cleared.
int16_t ChooseDataFile(const TbFileSpec& defaultSpec, uint8_t* reindexFlag, int16_t* indexToRebuild);
void RememberDataFilePath();
void RecordStructurePath();
// 0 nothing to do, 1 refused, 2 rebuild the indexes.
int16_t CheckIndexCollation();

// " 2005-11-08 14h03m22" for that local time, put between a name and its extension.
std::string TimeStampText(int year, int month, int day, int hour, int minute, int second);
std::string TimeStampedPath(const std::string& path, const std::string& stamp);
