// QueryCommands: queries by criteria lines, by indexed values and by an array of values, the key
// look-up, the sorts on fields, the sums and statistics, and the settings of where queries deliver.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "server/records/QueryCriteria.h"

void RegisterQueryCommands();

// The lines run over the table (or its selection) and delivered to the process's query destination:
// the number found, or -1 with OK cleared and the client's error (0 when the engine keeps its own).
int32_t RunQueryLines(int16_t table, const std::vector<CriterionLine>& lines, bool inSelection, int16_t* error);

// A client's query by a formula given as text (the user environment's): tokenised for the table and
// refused with the syntax error (59, shown as a runtime error) when it is no sound formula; then each
// record of the table (or of its selection) for which it is true is kept and delivered to the
// process's query destination. Sets OK; 0 or the error.
int16_t QueryByFormulaText(int16_t table, const unsigned char* text, bool inSelection);
// The same for a formula tokenised already (the formula editor's).
int16_t QueryByFormulaLine(int16_t table, TbHandle line, bool inSelection);
