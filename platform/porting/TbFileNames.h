// TbFileNames: file names as the porting layer's callers give them (length-prefixed Mac Roman) and
// as POSIX takes them (UTF-8). Names are matched without regard to case by the host's path layer
// (HostPaths), when no name matches exactly.
#pragma once

#include <string>

// Mac Roman bytes -> UTF-8. Every Mac Roman byte has a UTF-8 form.
std::string TbMacRomanToUtf8(const std::string& macRoman);

// UTF-8 -> Mac Roman; false (and nothing answered) when a character has no Mac Roman form or the
// text is not UTF-8.
bool TbUtf8ToMacRoman(const std::string& utf8, std::string* macRoman);
