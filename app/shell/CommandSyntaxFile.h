// The commands' syntax ('SYNT' 0) that the language reads for every command, made when missing.
#pragma once

// True when the syntax is at hand: in the program's resources, or in the syntax file of the
// extensions folder, made there from its "List syntax" when it is missing.
bool EnsureCommandSyntax();
