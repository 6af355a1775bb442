// RecordNumberCodes: the record numbers that stand for no record and for a new one, which the language's
// record helpers, the client's database access and the engine all answer with.
#pragma once

#include <cstdint>

constexpr int32_t kNoRecord = -1;
constexpr int32_t kNewRecord = -3;
