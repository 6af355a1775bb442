// WindowScreenCommands: windows listed, found, shown, hidden, moved, sized, retitled, redrawn, erased
// and closed by id (154, 160, 213, 435, 436, 442 to 450, 453, 454, 456), and the screen's geometry
// (187, 188, 437 to 441).
#pragma once

void RegisterWindowScreenCommands();
