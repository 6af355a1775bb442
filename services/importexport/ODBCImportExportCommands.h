// ODBCImportExportCommands: the import of a data source's table into the default table and the
// export of its selection into one (commands 880 and 881), through the connection the process's
// ODBC commands opened, else (on a client) one made in the login dialog, with their settings kept
// in a BLOB. The outcome is the process's OK.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `source` is the data source's table (native text; empty: the one the settings keep). The settings
// of a BLOB (null without one, empty: none yet) name the table, the records and the column list;
// the run writes its own back into it. False when the settings could not be read or no run began.
bool RunODBCImportCommand(int16_t table, const std::string& source, std::vector<uint8_t>* settings);
bool RunODBCExportCommand(int16_t table, const std::string& destination, std::vector<uint8_t>* settings);

void RegisterODBCImportExportCommands();
