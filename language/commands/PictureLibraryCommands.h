// PictureLibraryCommands: the database's picture library: its pictures listed, read, written and
// removed by number or by name.
#pragma once

void RegisterPictureLibraryCommands();
