// RuntimeSupport: small routines the interpreter and its neighbours share: disposing a method's
// code and a chain of form-object records, the writability test of a file, the preferences
// resource file, and the flush of the program's resource files.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// Disposes the |count| line handles and the array, clears both and keeps the memory error; the
// debugger first forgets the breakpoints of the code. Without an array only the count is cleared.
void DisposeHandleArray(TbHandle* array, int16_t* count);

// Disposes a chain of form-object records linked through their first field (a handle): what each
// owns is released through the forms runtime (with detach, a group first leaves its form), then the
// record. Clears the chain's head and records the memory error.
void DisposeObjectChain(TbHandle* record, bool detach);
inline void DisposeObjectChain(TbHandle* record) { DisposeObjectChain(record, true); }

// True when the file cannot be written: it is asked of the file system (write permission on the
// file), so the file is neither opened nor touched. With the extension flag the name's extension is
// replaced by "RSR" first. A missing file cannot be written.
bool FileIsNotWritable(const TbFileSpec* spec, bool withExtension);
// The same for a name (a path from the volume); a name that gives no file spec cannot be written.
bool FileNameIsNotWritable(const unsigned char* name, int16_t volume, bool withExtension);

// Once per run: the preferences file (item 1 of the program's string list 2, extension "RSR", in the
// preferences folder) opened, or created as a resource file of type 'pref' when missing. True when
// it is ready; its file spec in PreferencesFileSpec.
bool EnsurePreferencesFile();
const TbFileSpec* PreferencesFileSpec();  // null until EnsurePreferencesFile succeeded

// Writes the pending changes of the program's resource files, each file once.
void FlushResourceFiles();
