// TbIconv: a text from one character set to another through the C library's iconv, for the layer's
// conversions (file names, texts, the scrap).
#pragma once

#include <string>

// False (out untouched) when iconv knows neither set or the text does not convert.
bool TbIconv(const char* to, const char* from, const std::string& in, std::string* out);
