// AccessAlerts: the table read check and the two alerts a refused user sees. Their texts are items
// 5 to 7 of the access texts ('STR#' 56): 5 opens both alerts, 6 ends the access-denied one, 7 the
// privilege one. A client's refusal leaves -9991 pending, so that the command refused fails with
// it; the server, whose methods nobody watches, shows the privilege alert instead and leaves no error.
#pragma once

#include <cstdint>

// Whether the current user may read the table: its read group in the structure's table list (0,
// or a table the list lacks, admits everybody).
bool CheckTableAccess(int16_t table);
void ShowAccessDeniedAlert();
void ShowPrivilegeAlert();
