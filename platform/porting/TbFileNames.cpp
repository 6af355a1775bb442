// TbFileNames: the character conversions go through the C library's iconv ("MACINTOSH").
#include "platform/porting/TbFileNames.h"

#include "platform/porting/TbIconv.h"

std::string TbMacRomanToUtf8(const std::string& macRoman) {
  std::string out;
  if (!TbIconv("UTF-8", "MACINTOSH", macRoman, &out)) out.clear();
  return out;
}

bool TbUtf8ToMacRoman(const std::string& utf8, std::string* macRoman) {
  return TbIconv("MACINTOSH", "UTF-8", utf8, macRoman);
}
