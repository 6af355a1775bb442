// AdministrationCommands: a field's index made or dropped (344), the journal changed (345), the data
// file's path (490) and segments (527), the journal's name (928), in both programs.
#pragma once

void RegisterAdministrationCommands();
