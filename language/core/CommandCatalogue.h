// CommandCatalogue: the language's commands as the formula editor and the method editor offer them:
// the command order, the theme table (the commands of each theme) and the theme order, from the
// 'TR2#' resources of the command-name list's set (8, or 1008 when the application's settings select
// the second list): 'TR2#' set, set - 4 and set - 3. Read once, at the first use after a reset;
// missing resources leave the lists empty. Theme names are items of string list 4.
#pragma once

#include <cstdint>
#include <vector>

constexpr int16_t kThemeNamesList = 4;
constexpr int16_t kMostThemeCommands = 50;

struct CommandCatalogue {
  bool loaded = false;
  std::vector<int16_t> commandOrder;                 // command numbers in display order
  std::vector<std::vector<int16_t>> themeCommands;   // by theme number - 1
  std::vector<int16_t> themeOrder;                   // theme numbers by position
};

// The catalogue, loaded at the first call.
const CommandCatalogue& TheCommandCatalogue();
void LoadCommandCatalogue();
// The theme number at a position of the theme order (from 1), 0 outside it.
int16_t ThemeAtPosition(int16_t position);
// The commands of a theme number, in the theme's order; empty for an unknown theme.
std::vector<int16_t> ThemeCommands(int16_t theme);
