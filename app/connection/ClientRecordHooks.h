// ClientRecordHooks: the client database access installed where the language core's client record
// helpers reach it (ClientRecordServices).
#pragma once

void InstallClientRecordHooks();
