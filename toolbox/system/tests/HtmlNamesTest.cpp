/*
 * Checks the HTML text made for single characters and for colours against tables of expected
 * strings. Both functions answer with length-prefixed strings, which Str turns into ordinary ones
 * for the comparison.
 */
#include "toolbox/system/HtmlNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Byte 0 is the length and the text starts at byte 1; the text is not taken to end at a zero.
std::string Str(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

TEST(HtmlNames, CharactersBecomeEntitiesThemselvesBreaksOrNumbers) {
  struct Case {
    uint16_t code;
    const char* text;
  };
  // A character with a name gets its entity, 13 becomes a break, and other codes are written as
  // they are or as numbers. The neighbours 9830 and 9831 show the edge: the first has a name, the
  // second does not.
  const Case kCases[] = {{233, "&eacute;"}, {38, "&amp;"},    {65, "A"},        {127, "\x7F"},     {8364, "&euro;"},
                         {1, "&#1;"},       {13, "<br>"},     {34, "&quot;"},   {160, "&nbsp;"},   {9830, "&diams;"},
                         {9831, "&#9831;"}, {0, "&#0;"},      {60, "&lt;"},     {65535, "&#65535;"}};
  for (const Case& c : kCases) EXPECT_EQ(Str(HtmlCharacterText(c.code)), c.text) << c.code;
}

TEST(HtmlNames, ColoursTakeTheirFirstNameOrTheirHexadecimalForm) {
  struct Case {
    uint32_t colour;
    bool quoted;
    const char* text;
  };
  const Case kCases[] = {
      {0xFF00FF, false, "fuchsia"},        // before magenta
      {0x030201, false, "#010203"},        // red 1, green 2, blue 3
      {0x030201, true, "\"#010203\""},
      {0xFFFFFF, true, "white"},           // names are never quoted
      {0xD3D3D3, false, "lightgrey"},
      {0x808080, false, "gray"},
      {0x008000, false, "green"},
      {0x32CD9A, false, "yellowgreen"},    // 154, 205, 50
      {0xFFF8F0, false, "aliceblue"},      // 240, 248, 255
  };
  // Failures print the colour in hexadecimal, to match the table above.
  for (const Case& c : kCases) EXPECT_EQ(Str(HtmlColourText(c.colour, c.quoted)), c.text) << std::hex << c.colour;
}

}  // namespace
