// DataEntryHooks: what data entry and record editing install in the layers below it.
#pragma once

// The picture operators of the language core's operator engine and the entry of records in the
// tables' input forms that the record commands run.
void InstallDataEntryHooks();
