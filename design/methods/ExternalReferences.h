// ExternalReferences: the 5-byte references that plug-in command and named-constant tokens may hold
// instead of a name (a length byte 5, then 2, a 16-bit identifier or list number and a 16-bit index
// or item), their text forms between the reference quotes, and the names they stand for.
#pragma once

#include <cstdint>

constexpr int16_t kConstantReferenceLimit = 15000;

// Builds the length-prefixed reference (6 bytes of room).
void MakeExternalReference(int16_t first, int16_t second, unsigned char* reference);
bool IsExternalReference(const unsigned char* name);
// The text between the quotes ("k" list separator item for a constant, identifier separator index
// for a plug-in command): true for a constant; the reference of the numbers read.
bool ParseExternalReference(const unsigned char* text, unsigned char* reference);
// True when a named constant of that name exists; the name becomes its reference when its list is
// numbered below 15000, else stays the constant's spelling.
bool FindConstant(unsigned char* name);
// The name of a named-constant token (its name at byte 2): a reference gives the text before the
// colon of that item of the 'Q9K#' list, or the quoted numbers when the list or item is missing.
void ConstantText(const unsigned char* nameOrReference, unsigned char* text);
// The name of a plug-in command token: a reference gives the routine's name, or the quoted numbers
// when no loaded plug-in has that routine.
void PluginCommandText(const unsigned char* nameOrReference, unsigned char* text);
