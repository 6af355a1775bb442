// FileNames: the small helpers that make file names of the language's documents out of object names
// and paths (length-prefixed, Macintosh set). A path's folders are separated by the host's separator;
// a backslash, the separator of paths in stored data, separates them too. The texts are one byte per
// character, so no separator or point is ever part of a two-byte character.
#pragma once

#include <cstdint>

// The folder part ends before the path's last separator, the name follows it; without a separator the
// whole path is the name and the folder part is empty.
void SplitPath(const unsigned char* path, unsigned char* folder, unsigned char* name);
// The part of the name before its first '.', at most 79 characters (the first 8 characters when that
// part is empty), with ' ', '*', '/', ':', '?' and '\' made '_'.
void MakeSafeFileName(const unsigned char* name, unsigned char* out);
// MakeSafeFileName of the part before the first '.', then the extension from that '.' (point
// included, at most 4 characters).
void BuildFileName(const unsigned char* name, unsigned char* out);
// Removes a '.' and what follows when the '.' is among the last four characters.
void StripFileExtension(unsigned char* name);
// StripFileExtension, then '.' and the three characters when the name stays within 255 characters.
void ReplaceFileExtension(unsigned char* name, const char* extension);
// True when the name after the path's last separator holds a '.'.
bool PathHasExtension(const unsigned char* path);
