// QueryCommands: queries by criteria lines, by indexed values and by an array of values, the key
// look-up, the sorts on fields, the sums and statistics, and the settings of where queries deliver.
#pragma once

void RegisterQueryCommands();
