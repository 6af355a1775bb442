// HostDocumentTypes: a program's document types made known to the desktop, the freedesktop way: a
// shared MIME-info package (one MIME type per extension, with its description) and a desktop entry
// that opens the types the program opens, both in the user's data folder. The files are rewritten
// only when what they say changes, and the desktop's caches refreshed then, so that a start-up
// that changes nothing costs two reads.
#pragma once

#include <string>
#include <vector>

struct HostDocumentType {
  std::string extension;    // with its point: ".Q9B"
  std::string className;    // names the MIME type
  std::string description;  // UTF-8
  bool opens = false;       // a double click in the file manager opens it in the program
};

// $XDG_DATA_HOME, else ~/.local/share; empty when neither can be found.
std::string HostUserDataFolder();
// "application/x-q9-" and the class name in lower case, each character other than a letter, a
// digit, '.', '+' or '-' as '-'.
std::string HostDocumentMimeType(const std::string& className);

// Writes `dataFolder`/mime/packages/<id>.xml and `dataFolder`/applications/<id>.desktop for the
// program at `programPath` (the id: "q9-" and the program's name in lower case). False when a file
// could not be written; nothing is written for an empty list.
bool HostRegisterDocumentTypes(const std::string& programName, const std::string& programPath,
                               const std::vector<HostDocumentType>& types, const std::string& dataFolder);
