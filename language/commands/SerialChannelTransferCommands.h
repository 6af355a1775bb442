// SerialChannelTransferCommands: texts, variables and the current record sent through the
// process's channel (103, 80, 78), a text read from it by a count or up to a stop text (104), a
// record read back into a new current record (79), and the two character maps the texts go
// through (205).
#pragma once

void RegisterSerialChannelTransferCommands();
