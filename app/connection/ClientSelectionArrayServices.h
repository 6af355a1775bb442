// ClientSelectionArrayServices: the client's reading of a selection's fields into arrays (request 91)
// given to the language core's client record services, for the call-back of a client.
#pragma once

// Adds the reading to the services installed before (InstallClientRecordHooks first).
void InstallClientSelectionArrayServices();
