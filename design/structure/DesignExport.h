// DesignExport: the structure window's Command-9: the design resources copied into new resource
// files (type 'rsrc', creator 'RSED') of one folder: the menus ('MENQ', numbered from 128) into
// "MENUQ9"; each table's forms with their methods into a file named after the table; the project
// methods' code with a 'TPQ9' list of their names into "ProjectMethods". Forms and methods named
// "unused@" are left out; the forms and methods are numbered from 27000. On a client the structure
// lives on the server, so the folder is the one the user chooses.
#pragma once

#include <string>
#include <vector>

// A table's name as a file's name in that folder: no separator, never "." or "..", at most 63
// bytes of UTF-8; a name already taken (by an earlier table, or one of the two fixed files) gets
// " 2", " 3" and so on.
std::string ExportFileName(const std::string& macRomanName, std::vector<std::string>& taken);

// Every file written whole (a file of the same name is replaced only once the new one is on disk);
// the names of the files written, empty when a file could not be written.
std::vector<std::string> ExportDesignResources(const std::string& folder);
// Command-9: the folder asked for, then the export; an alert says when a file could not be written.
void ChooseFolderAndExportDesignResources();
