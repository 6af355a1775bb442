#pragma once

// The language core's client search services: queries, sorts, sets, named selections and
// selection arrays of a client's methods, through the client database access.
void InstallClientSearchHooks();
