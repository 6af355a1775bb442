// ArrayCriteria: the criterion lines of a query with an array of values: one line per element,
// equal to the element made a value of the field's type, each or'd with the one before. Elements
// that do not fit the field's type are left out; texts travel in the fixed-string form the query
// reads. Both programs build them: the server for the client's request, the command for its own.
#pragma once

#include <cstdint>
#include <vector>

#include "server/records/QueryCriteria.h"
#include "toolbox/values/LangValue.h"

std::vector<CriterionLine> ArrayCriteria(int16_t table, int16_t field, uint8_t type, const LangValue& array);
