// FileSignatures: texts that tell whether a file or a folder changed: the MD5 digest, in hex, of a
// file's bytes, or of a folder's files (their paths inside it in order, each path's length, then
// its bytes; links are not followed). Equal texts mean equal contents.
#pragma once

#include <string>

// Empty when the file or folder cannot be read.
std::string MakeFileSignature(const std::string& path);
std::string MakeFolderSignature(const std::string& path);
