// OleTools: the object-container plug-in built into both programs, registered as "Ole Tools" (id and
// command list 14950). Its areas ("%_OLE Tools") each hold one document of any type in the picture
// or BLOB field the area's object name names on the form's table: inserted from a file (the open
// dialog, or the command), pasted (a file's path or text on the clipboard) or dropped (a file or text
// from the desktop). An area shows the document's icon, name and size; a double click opens a copy
// of it in a private folder with the desktop's default program (xdg-open), and when that copy is
// written the field takes it back (inotify, read at the idle passes). Its context menu gives Paste,
// Delete, Insert and Open. Every change is written into the field at once, in the layout of
// OleToolsValue.h. The plug-in reaches the engine only through the call-back entry.
#pragma once

#include <cstdint>

constexpr int16_t kOleToolsId = 14950;
constexpr int16_t kOleToolsCommandList = 14950;
constexpr int16_t kOleToolsTexts = 14951;
constexpr int16_t kOleToolsMenu = 102;
constexpr char kOleToolsName[] = "Ole Tools";

// The selectors: -1 start (parameters: the call-back entry), -2 end, 1 an area event, 2 insert a
// file (area; name: the result is 0 when done), 3 insert through the open dialog (area), 4 delete
// (area), 5 open, the verb (area; verb from 1), 6 measure (area; width out; height out).
void OleToolsEntry(int32_t selector, void* parameters, int32_t* dataWord, void* result);
