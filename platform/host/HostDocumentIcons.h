// HostDocumentIcons: the icon the desktop shows for a file or a folder, as the freedesktop icon
// themes give it: the item's media type from the shared media-type database ("mime/globs2" of the
// data folders, matched on the name's extension without regard to case; a folder is
// "inode/directory"), then the type's icon, its generic icon or the generic file icon, looked up
// as a PNG of that size in the themes "Adwaita" and "hicolor" of $XDG_DATA_HOME and
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share).
#pragma once

#include <string>

// The PNG file of the item's icon of side 16 (small) or 32; empty when the item does not exist
// or no theme holds an icon for it.
std::string HostDocumentIconFile(const std::string& path, bool small);
