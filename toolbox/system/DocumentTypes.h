// DocumentTypes: RegisterDocumentTypes, which each program calls at its start on a desktop, so that
// the file manager shows its documents by their descriptions and opens databases in the server.
// The list is the program's string list 181: four items per type (the extension with its point, the
// class name, the description, the icon suffix), ended by an empty extension or class name. The
// desktop side is platform/host's HostDocumentTypes (a MIME package and a desktop entry).
#pragma once

#include <string>
#include <vector>

#include "platform/host/HostDocumentTypes.h"

constexpr int16_t kDocumentTypesList = 181;

// The types of list 181, in order; in the server the structure and data files (".Q9B", ".Q9D",
// exactly) open in the program, in the client none.
std::vector<HostDocumentType> ReadDocumentTypes();
// Nothing outside the Roman script; else the types of list 181 for the program running, written to
// the user's data folder. Failures are not reported: the start goes on.
void RegisterDocumentTypes(const char* programName);
