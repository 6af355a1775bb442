// StructurePrinting: the structure printed as a listing of every table, then its subtables, one line
// per field with its name, its type and its attributes, under a header that names the structure, the
// page and the date; a table's band and rows start a new page when they do not fit on the rest of one.
#pragma once

class VPrintSession;

// The job on the session (its print dialog first when asked); false when cancelled or failed.
bool PrintStructure(VPrintSession& session, bool askDialog);
// The structure window's print command: the default printer's session, its dialog, then the job.
bool PrintStructureCommand();
