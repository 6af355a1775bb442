// StartupConstants: the language's named constants, read at start-up from the 'Q9K#' string lists
// of every open resource file (the program's, the extensions', the plug-ins'). An item is
// "name:value" or "name:value:type", the type one letter in either case: i or l a long integer, r a
// real, s a text, t a time; without a type the value is a long integer.
#pragma once

#include <string>

class VQ9Variables;

// Builds the table and hands it to the language core; a second call builds it afresh.
void LoadConstantsResources();
// The table goes; methods read no named constants any more.
void ReleaseConstants();

// One item of a list into the table: false for an item without ":" (skipped).
bool AddConstantItem(VQ9Variables& table, const std::string& item);
