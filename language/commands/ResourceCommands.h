// ResourceCommands: resource files a method opens, creates and closes, and the typed resources it
// reads and writes in them or in the chain of the running database: any type as a blob, pictures,
// texts, strings and string lists, names and attributes.
#pragma once

void RegisterResourceCommands();
// Makes the language's default chain current: the last resource file a method opened, else the
// running database's chain as it stands.
void UseDefaultResourceChain();
// At the program's end: every resource file a method opened is written, and closed unless it was
// open before.
void CloseLanguageResourceFiles();
