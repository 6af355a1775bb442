// StructureOpening: the opening of one structure with its data file (OpenDatabase): the structure
// as a pseudo-resource file and its resource file, the checks of its versions and base parameters,
// the cache, the data file (DataFileOpening), the tables, the settings, and the services that need
// an open database; after it, the settings handed to the network layer, and, opened or not, the
// cache writer process. A step that fails closes what was opened; the error stays in
// gDatabase.openError.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

// 0 when the database is open (gDatabase.databaseOpen).
int16_t OpenDatabase(const TbFileSpec& structure);

// The parts that the creation of a database shares.
void KeepStructureSpec(const TbFileSpec& structure);
int16_t LoadTables();
// The settings of the open database the network layer takes: automatic reconnection ('AUre' -1),
// encrypted client/server connections ('eSSL' -2) and what PublishDatabaseOptions publishes; the
// allowed addresses are published again whenever they are saved while the database is open.
void ReadOpenedDatabaseSettings();
// What the network components publish of the open database: its allowed client addresses ('ALDN'
// -1), its publication name, whether it is broadcast (the publication settings) and its port
// ('SEpo' -1, else 19813).
void PublishDatabaseOptions();
void EnsureCacheWriterProcess();
// The open database's state as log lines: its name, its files, its tables and their records, and
// the records the opening found damaged.
void LogOpenedDatabase(const char* how);
// The table's name in the structure, else its number.
std::string TableNameText(int16_t table);
// The damaged records the opening found, by table: "table Items record 6, 9; table Lines record 2".
std::string DamagedRecordsText();
