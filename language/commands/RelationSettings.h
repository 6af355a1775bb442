// RelationSettings: whether a relation is automatic in the running process: the process's switch
// for the direction, else the process's own setting of the relation, else the structure's, which
// this structure keeps as manual (its field descriptors carry no automatic flag). The commands that
// read the switches and the settings back. The switches are the engine process's in the server
// (a client's serving process is told them by its client, so that the methods the server runs for
// it follow the same relations) and the command state's in a client.
#pragma once

#include <cstdint>

// Null leaves a switch as it is; a client tells the server the two switches.
void SetAutomaticRelationSwitches(const bool* manyToOne, const bool* oneToMany);

bool IsManyToOneAutomatic(int16_t table, int16_t field);
bool IsOneToManyAutomatic(int16_t table, int16_t field);
void RegisterRelationSettingCommands();
