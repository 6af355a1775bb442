// DocumentCommands: documents a method creates, opens, appends to and deletes, the file-type table's
// extensions, and the variables document (type 'VAR1') that keeps variables between sessions.
#pragma once

void RegisterDocumentCommands();
