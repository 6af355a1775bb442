// EngineErrors: the engine's error reports. Each stores the code as the process's pending engine
// error and, when the process shows errors and no report is running, has the message shown; none
// stops its caller. Data errors also enter the damage register.
#pragma once

#include <cstdint>

void ReportEngineError(int16_t place, int16_t code);
// As ReportEngineError, naming the table and record; -10504 and -10501 register the process's
// current index, -10503, -10502, -10500 and -39 the record, unless skipRegister.
void ReportDataError(int16_t place, int16_t code, int16_t table, int32_t record, bool skipRegister);
// Database message n with the table and record; registers record errors as ReportDataError does.
void ReportDatabaseError(int16_t message, int16_t code, int16_t table, int32_t record, bool quiet);
