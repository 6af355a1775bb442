// ExtensionsFolder: the application's extensions folder ("Q9 Extensions" in the program's folder,
// which Q9_APPLICATION_FOLDER may move), where the byte-order templates and the language support
// files lie.
#pragma once

class VPath;

constexpr char kExtensionsFolderName[] = "Q9 Extensions";

// A new path of the folder, its name matched exactly, then without regard to case; null when it
// does not exist. The caller deletes it.
VPath* NewExtensionsFolderBesideProgram();
