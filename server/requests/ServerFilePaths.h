// ServerFilePaths: where a file a client names lies on the server. Names are relative to the
// database folder (the folder of the structure file): a name that is empty, absolute, longer than
// 255 bytes or that has an empty, "." or ".." part is refused, and once links are resolved the file
// (or, for a file still to be made, its folder) must lie inside that folder. The database's own
// files are refused besides: the structure and its resource file, the data file's segments, its
// resource file and flush journal, the journal in use, and what lies in the database's
// preferences folder.
#pragma once

#include <cstdint>
#include <string>

struct ServerFilePlace {
  int16_t status = 0;   // 0, or the error the request answers (the path is then empty)
  std::string path;     // links resolved
  bool exists = false;  // a plain file is there
};

// `journalAllowed`: the open journal is not refused.
ServerFilePlace PlaceServerFile(const std::string& name, bool journalAllowed = false);
