// HierListCommands: the commands by which methods build, read, change, sort and copy hierarchical
// lists, held by their references in the chain of live lists.
#pragma once

void RegisterHierListCommands();
