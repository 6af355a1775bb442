// ODBCImportExportCommands: the import of a data source's table into the default table and the
// export of its selection into one (commands 880 and 881), through the connection the process's
// ODBC commands opened. The outcome is the process's OK.
#pragma once

#include <cstdint>
#include <string>

// `source` is the data source's table (native text); false when the settings could not be read.
bool RunODBCImportCommand(int16_t table, const std::string& source);
bool RunODBCExportCommand(int16_t table, const std::string& destination);

void RegisterODBCImportExportCommands();
