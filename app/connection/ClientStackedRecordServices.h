// ClientStackedRecordServices: a stacked record's lock kept on the server while it is stacked, its
// return as the current record without a reload, and the process's automatic relation switches,
// given to the language core's client record services for the record and relation commands.
#pragma once

struct ClientRecordServices;

// Sets them in the table InstallClientRecordHooks installs.
void AddClientStackedRecordServices(ClientRecordServices& s);
