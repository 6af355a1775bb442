// NumberedRecords: records saved by a test server in its own process, numbered from 0: a long
// integer field 1 holding the number and a text field 2 holding "name " and the number.
#pragma once

#include <cstdint>
#include <string>

inline std::string NameOf(int32_t i) { return "name " + std::to_string(i); }
// Ends the server's process (status 6) when a record cannot be saved.
void SaveNumberedRecords(int16_t table, int32_t count);
