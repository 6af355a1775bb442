// TbFontNumbers: the table of font numbers and names, made once from the installed families at the first
// question and kept in the porting layer's started state.
#pragma once

#include <strings.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TbFontNameOrder {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

struct TbFontTable {
  std::map<std::string, int16_t, TbFontNameOrder> byName;
  std::map<int16_t, std::string> byNumber;
  std::vector<std::string> menuOrder;  // each name once, as a font menu shows them
  bool made = false;
};
