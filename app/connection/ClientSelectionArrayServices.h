// ClientSelectionArrayServices: the client's reading of a selection's fields into arrays (request 91)
// given to the language core's client record services, for the call-back of a client.
#pragma once

struct ClientRecordServices;

// Sets the reading in the table InstallClientRecordHooks installs.
void AddClientSelectionArrayServices(ClientRecordServices& s);
