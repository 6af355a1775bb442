// DataFileChecks: the server's routines around the data engine's data file: the companion resource
// files of the data file (".Q9R") and of the structure (".RSR"), the checks of a data file before the
// engine opens it (whether it can be written, its 64-byte header and byte order, its version), the
// report of a special state that the header records, the writing of the table directory, the tables
// that the structure has beyond the data file, and the creation of a new data file.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "server/engine/DataFileLayout.h"

// Companion resource files: by path the extension is appended to the whole path, else it replaces
// the name's. Creating answers the resource error; opening the reference, -1 on failure.
int16_t CreateDataResFile(const TbFileSpec& spec, bool byPath);
int16_t OpenDataResFile(const TbFileSpec& spec, int8_t permission);
int16_t CreateStructureResFile(const TbFileSpec& spec, bool byPath, TbTypeCode fileType);
int16_t OpenStructureResFile(const TbFileSpec& spec, int8_t permission);

// Whether the data file opens for writing (its first byte read and written back): 0 and *readOnly,
// or the file error (-43 when it is missing).
int16_t OpenDataFork(const TbFileSpec& spec, bool* readOnly);
// The header in host order, and whether the file is in the other byte order; 3 when the file is
// shorter than a header or its first word is not negative (not a data file).
int16_t ReadDataHeader(const TbFileSpec& spec, DataFileHeader* header, bool* otherOrder);
// Writes the header at offset 0 in the file's byte order.
int16_t WriteDataHeaderToFile(const TbFileSpec& spec, const DataFileHeader& header, bool otherOrder);
// 0 for a data file of the current version (3), else 3 or the read error.
int16_t IsCurrentDataFile(const TbFileSpec& spec);

// The open data file's state byte reported: 0 when opening goes on (states 0, 2 and 3; 2 and 3
// are cleared in the file and 3 hands back the index to rebuild), 1 when it stops (1, 4 and 5).
int16_t ReportDataFileState(int16_t* indexToRebuild);
// The open data file's state says it, or one of its tables, is damaged (states 1 and 4).
bool DataFileFoundDamaged();

int16_t WriteTableDirectory();
// The structure's tables beyond the directory get their entries; the current collation goes into
// the directory's head; everything is written and flushed.
int16_t AddMissingDataTables(bool reindex);
// A new data file at the file spec, with its companion resource file, its preferences and
// the structure's link key; it becomes the open data file. -48 when a file of its name, or of its
// companion's, is there: nothing is replaced. Interactive, with alerts allowed, a save dialog offers
// that path first (kOpenCancelled when it is cancelled), and its "Segments..." button hands the
// making to the segments dialog, whose first segment is the data file (the chosen path proposed);
// cancelling that dialog makes nothing and the save dialog asks again.
int16_t CreateDataFile(const TbFileSpec& spec, bool interactive);
