// StructureTables: the structure's tables as both programs read them when a database opens: the
// table list of the base parameters ('PRQ9' 0: the table count at 0, 14-byte entries from 64, entry
// t beginning with the 'FIQ9' id of table t's description), each description checked against its
// length before it becomes the table's descriptor, and the field count of every table. On a client
// the resources come from the mirror of the server's structure.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kBaseParametersType = TbFourCC("PRQ9");
constexpr TbTypeCode kTableDefinitionType = TbFourCC("FIQ9");

constexpr int16_t kMessageTableDefinitionUnread = 3;  // of list 91, with the error

// The opening under way: begun with its failure mark cleared; a step that fails marks it with its
// error. In upgrade mode (an older structure being brought up to date) the loaded definitions are
// upgraded as they load.
void BeginStructureOpening(bool upgradeMode);
void MarkOpeningFailed(int16_t error);
bool OpeningFailed();
int16_t LastOpeningError();
bool StructureUpgradeMode();

// Definition `number` ('FIQ9') into *out with its form list ('TFQ9' of the number in its head; a
// number 0 or one the structure lacks leaves it without) and, recursively, the definitions of its
// subtables, each kept in its subtable field's entry. 0, or the error after message 3 of list 91
// showed it and the opening was marked failed (a definition shorter than its field count is -1);
// *out is null then. In upgrade mode every field but subtables and pictures has its relation options
// word made (old AND 0x2000) OR 0x4000, and a definition so changed is marked for writing.
int16_t LoadTableDefinition(TbHandle* out, int16_t number);
// The same without a message, a failure mark or the upgrade, for the structure cache's reloads
// after the opening: the definition, or null.
TbHandle ReadTableDefinition(int16_t number);

// 0 with every table's definition loaded (LoadTableDefinition) and the counts made; -1 when the
// list is missing or shorter than it says, or the error of a definition that could not be loaded
// (the opening is marked failed then). The base parameters' handle is left in baseParameters
// (null when there are none).
int16_t LoadStructureTables(TbHandle* baseParameters);
