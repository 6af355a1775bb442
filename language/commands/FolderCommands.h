// FolderCommands: volumes and free space, folder listings, creating, testing, moving, copying and
// deleting documents and folders, document properties, the size and position of an open document,
// and the document type that a name's extension gives.
#pragma once

void RegisterFolderCommands();
