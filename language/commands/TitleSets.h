// TitleSets: the two sets of titles of tables and fields that users see in place of the structure's
// names, each with the order in which the tables or fields are listed, the commands that set and
// read them, and the display names and field lists the rest of the program asks of them (second:
// the set given with the star form).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/porting/TbTypes.h"

void RegisterTitleSetCommands();

// The table's title, else its structure name (31 characters at most); "" for a table below 1.
void GetTableDisplayName(int16_t table, unsigned char* name, bool second);
// With titles set for the table's fields: the field's title, "" for a field not among them; else
// the field's structure name.
void GetFieldDisplayName(int16_t table, int16_t field, unsigned char* name, bool second);
// The fields the set lists for a table or subtable descriptor, in its order; none when the set has
// no titles for them.
std::optional<std::vector<int16_t>> TitledFields(TbHandle descriptor, bool second);
// The same for a table's or subtable's descriptor.
void GetDescriptorFieldDisplayName(TbHandle descriptor, int16_t field, unsigned char* name, bool second);
// What the set says of a table or subtable: nothing at all, nothing of it, its title alone, its fields.
enum class TitleEntry : uint8_t { kNoTitles, kNone, kWithoutFields, kWithFields };
TitleEntry DescriptorTitleEntry(TbHandle descriptor, bool second);
bool IsFieldInvisible(TbHandle descriptor, int16_t field);
