// UsersFile: the users and groups carried in a file of type 'Q9UG', as the groups page exports and
// imports them: the file holds the same block as the language's users-and-groups blob, so either can
// be read where the other was written. The user picks the file; the users-and-groups services check
// who may export or import and refuse a damaged block before it reaches the server.
#pragma once

#include <cstdint>

// 0, the dialog's answer (-128 when cancelled), or the error of the services or of the file.
int16_t ExportUsersToFile();
int16_t ImportUsersFromFile();
