// TableFieldCommands: the commands that describe tables and fields (count, names, numbers,
// pointers, properties, titles), the state of a table's selection and current record in the
// process, database parameters and the process's relation settings.
#pragma once

void RegisterTableFieldCommands();
