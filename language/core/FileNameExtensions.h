// FileNameExtensions: the extension of a file name held as a length-prefixed string: a trailing
// "." with at most three characters after it. Stripping cuts it; replacing cuts it and appends "."
// and the new one (at most three characters), within the 255 characters a name may have.
#pragma once

void StripFileExtension(unsigned char* name);
void ReplaceFileExtension(unsigned char* name, const char* extension);
