// FormulaCommands: the commands that set and read the project methods a formula may call, kept by
// the program's command enabler.
#pragma once

void RegisterFormulaCommands();
