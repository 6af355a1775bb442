// BackupInformation: the settings and state of the backups as request 197 carries them, the one
// layout the server writes and the client reads, and the client's answers of the backup commands
// (888, 889) built on the replies of 197 and 198.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "services/backup/BackupSettings.h"

struct BackupInformation;
class VBackupScheduler;

// The database's files as the first settings page shows them: their names and sizes in bytes (the
// data file's over all its segments); the alternative structure's name is empty when there is none.
// A client, which cannot see the server's files, is sent them with the settings.
struct BackupFileFacts {
  bool known = false;
  std::string structureName, alternativeName, dataName;
  int64_t structureBytes = 0, alternativeBytes = 0, dataBytes = 0;
};

// Little-endian: texts as a 32-bit length and their bytes, dates as year, month and day (16 bits
// each), times as seconds (32 bits), flags as one byte, sizes as 64 bits. Compression, redundancy,
// interlacing and the three automatic flags are the server's own and are not sent. The files come
// last, when they are known: each name and its size.
std::vector<uint8_t> EncodeBackupFacts(const BackupSettings& settings, int16_t state,
                                       const BackupFileFacts& files = {});
// False when the bytes end inside a field (the record is then left as the defaults) or a length runs
// past them; the trailing fields may be missing (false and 0, the files unknown).
bool DecodeBackupFacts(const uint8_t* bytes, size_t size, BackupSettings& settings, int16_t* state,
                       BackupFileFacts* files = nullptr);
// The server's settings and state asked with request 197: 0, the request's error, or -9999 for a
// reply that does not read (the record then unchanged).
int16_t FetchServerBackupFacts(BackupSettings& settings, int16_t* state, BackupFileFacts* files = nullptr);
// A date and time (year, month, day, seconds) as 198 carries them.
bool DecodeMoment(const uint8_t* bytes, size_t size, CivilMoment& moment);

// The text of a backup state (list 3100); empty for a code without one. The state is given, as a
// client tells the server's state fetched by request 197.
void GetBackupStateText(int16_t state, std::string* text);

// The answers of 888 (from the settings, the state and the scheduler's next due moment) and of 889
// (from the last journal integration) for the selector: 0, or 1 for a selector that changes nothing.
int16_t AnswerBackupFacts(const BackupSettings& settings, int16_t state, const VBackupScheduler* scheduler,
                          int32_t selector, BackupInformation* answer);
int16_t AnswerIntegration(const CivilMoment& integrated, int32_t selector, BackupInformation* answer);

// The client's answers of 888 and 889, asked of the server.
void InstallClientBackupHooks();
