// PathTexts: path texts as the file layer keeps them (UTF-16, one separator, the host's) and the
// operations on them that need no file system: their UTF-8 form for the host, the conversion of
// Windows-form paths found in stored data, names and parents, and the path record of a memory
// block that files and folders travel in.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/HostPaths.h"
#include "platform/porting/TbTypes.h"

class VPath;
class VString;

constexpr char16_t kPathSeparator = kHostPathSeparator;

// Separator kinds of GetParentPathForSeparator.
enum : int16_t {
  kSeparatorColon = 1,
  kSeparatorSlash = 2,
  kSeparatorBackslash = 3,  // and any other value
};

std::string NativePathOf(const VString& text);
void PathTextFromNative(VString& text, const std::string& native);
// A path in Windows form ("C:\a\b", "a\b") becomes the host's form; other texts stay as they are.
void ConvertStoredPath(VString& text);

// Whether a name holds the host's separator or a backslash, which no name of a file or folder may.
bool NameHoldsSeparator(const VString& name);
// The characters after the last separator (all of them when there is none); with the
// trailing-separator flag a final separator is left out first; with the drop-extension flag, the
// text from the last dot of the name on.
void GetPathName(const VString& text, VString& out, bool dropExtension, bool trailingSeparator);
// The characters before the last separator; empty when there is none.
void GetParentPathText(const VString& text, VString& out);
// The characters before the last separator of that kind, searching from the second-to-last
// character; the whole text when there is none.
void GetParentPathForSeparator(const VString& text, VString& out, int16_t separatorKind);

// The path record: tag 4096 (host order, 4 bytes), kind (2 bytes: 1 folder, 0 file), then the
// path text in UTF-16, no terminator.
constexpr int32_t kPathRecordTag = 4096;
constexpr int32_t kPathRecordHeader = 6;
TbHandle MakePathHandleFromText(const VString& text, bool isFolder);
// A new VFolder or VFile (type 0, creator 0, option 0); null for a null handle or an empty block.
VPath* NewPathFromHandle(TbHandle handle);
