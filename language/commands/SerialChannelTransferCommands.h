// SerialChannelTransferCommands: texts and variables sent through the process's channel (103,
// 80), a text read from it by a count or up to a stop text (104), and the two character maps
// the texts go through (205).
#pragma once

void RegisterSerialChannelTransferCommands();
