// PluginCommands: the commands that the loaded plug-ins declare, numbered from 1 in the order of
// their registration, so that each plug-in's commands are contiguous. A declaration is the command's
// name, then its parameters, each "&" and a type letter, in parentheses or before a ":", and after
// the ":" the letter of its result. A name beginning with "%" or "_" declared without parameters is
// no command ("_": an item of the plug-in's menu). The language finds the commands here through its
// plug-in services, which PluginCommandServices gives.
#pragma once

#include <cstdint>

#include "language/core/PluginServices.h"

constexpr int16_t kPluginDeclarationTexts = 162;
constexpr int kPluginParameterLimit = 25;

struct PluginCommand {
  PluginRoutineEntry routine;  // name, plug-in, number in the plug-in, parameters and result
  int16_t commandList;         // the 'STR#' the declaration came from
  uint8_t notACommand;
  uint8_t menuItem;
};

// Appends the command declared by item of list for plug-in (its number in the plug-in table); an
// empty declaration adds nothing. A declaration it cannot take whole is shown in an attention alert
// (texts of list 162) and the command is kept with what could be read.
bool AddPluginCommand(int16_t commandList, int16_t plugin, int16_t item, const unsigned char* declaration);
int16_t PluginCommandCount();
const PluginCommand* PluginCommandAt(int16_t number);  // null outside 1..count
void ClearPluginCommands();
// Once the loading ends the table keeps room for its count only.
void CutPluginCommandTable();

// The language's plug-in services over the plug-in table and these commands.
PluginServices PluginCommandServices();
