// WindowScreenCommands: windows listed, found, shown, hidden, moved, sized, retitled, redrawn and
// erased by id (160, 213, 435, 436, 442 to 450, 453, 454, 456), and the screen's geometry (437 to 441).
#pragma once

void RegisterWindowScreenCommands();
