// SerialChannelCommands: the process's channel chosen (77: a serial port with its settings, a
// document created or opened, or none), variables received from it (81), the bytes waiting on its
// serial port taken (172), its timeout (268), and the host's serial ports listed (909).
#pragma once

void RegisterSerialChannelCommands();
