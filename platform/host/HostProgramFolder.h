// HostProgramFolder: where the running program lives, and the lookup of a name inside a folder the
// way Windows finds it (the exact name first, then the name without regard to case). The program
// folder can be moved with the environment variable Q9_APPLICATION_FOLDER (tests, installations
// that keep their extensions elsewhere).
#pragma once

#include <string>

// The program's own file; empty when it cannot be read.
std::string HostGetProgramFile();

// The program's folder, ending in '/'; empty when it cannot be found.
std::string HostGetProgramFolder();

// The path of the entry named name in folder (which ends in '/'): the exact name when it exists,
// else the first entry whose name differs only by case (HostMatchFolderEntry), else folder + name.
std::string HostFindFolderEntry(const std::string& folder, const std::string& name);
