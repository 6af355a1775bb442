// DocumentationSettings: where the command help pages are read, as the database properties dialog
// shows and keeps it on the method editor's page: a folder of pages ("hUseLocalHTMLDoc",
// "vHTMLDocFolder", chosen with "bBrowseHTMLDocFolder") or a web address ("hUseRemoteHTMLDoc",
// "vHTMLDocURL"), kept in the settings file as 'DOCH' 3, 2 and 4.
#pragma once

#include <cstdint>
#include <string>

struct DialogContext;

// What the rows showed when the dialog opened, so that only a change is written.
struct DocumentationShown {
  std::string url, folder;
  bool web = false;
};

void LoadDocumentationRows(DialogContext* c, DocumentationShown* shown);
// The browse button: a folder chosen in the folder dialog, relative to the program's folder when it
// lies inside it; a path of 256 characters or more is not kept.
void DocumentationRowEvent(DialogContext* c, const std::string& object);
// 0, or the first resource error.
int16_t SaveDocumentationRows(DialogContext* c, const DocumentationShown& shown);

// The folder as the rows keep it: relative ("./...") inside the program's folder, empty when too long.
std::string KeptDocumentationFolder(const std::string& chosen, const std::string& programFolder);
