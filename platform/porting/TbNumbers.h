// TbNumbers: the porting layer's decimal text of a number (length-prefixed, Macintosh set).
#pragma once

#include <cstdint>

void TbNumToString(int32_t number, unsigned char* text);
