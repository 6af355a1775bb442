// RelationSettings: whether a relation is automatic in the running process: the process's switch
// for the direction, else the process's own setting of the relation, else the structure's, which
// this structure keeps as manual (its field descriptors carry no automatic flag). The commands that
// read the switches and the settings back.
#pragma once

#include <cstdint>

bool IsManyToOneAutomatic(int16_t table, int16_t field);
bool IsOneToManyAutomatic(int16_t table, int16_t field);
void RegisterRelationSettingCommands();
