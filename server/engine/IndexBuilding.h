// IndexBuilding: the building of indexes from the records: a field's index made or dropped (the
// server's command for it), an index rebuilt (its tree emptied and filled again from the sorted
// keys of every record, page by page), the indexes the structure asks for and the data file lacks
// queued for the index-building process, and indexes no field uses queued for deletion. The builder
// runs one build at a time, holding the index's lock throughout, so that no key changes meanwhile.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr int16_t kIndexBuilderNameList = 204;
constexpr int16_t kIndexBuilderNameItem = 4;
constexpr uint32_t kIndexBuilderStackSize = 0x80000;

// Makes the field's index and fills it; 0 or the error. The field's entry gets the index's number.
int16_t BuildFieldIndex(int16_t table, int16_t field);
// Removes the field's index and its pages, after the other references to it (DropFieldIndexReferences).
int16_t DropFieldIndex(int16_t table, int16_t field);
// Every other field of every loaded table and subtable (the language's descriptors and, on the
// server, the tables' field lists) that names the index of the field of `tableStructure` loses it
// (no index, neither indexed nor missing its index): a copied definition or an index attached twice
// would otherwise go on reading pages about to be freed. The field's own entry is its caller's.
void DropFieldIndexReferences(TbHandle tableStructure, int16_t field);
// Empties the index's tree and fills it again from every record of its table; 0 or the error.
int16_t RebuildIndex(int16_t index);

// The index is deleted (its pages freed) by the next turn of the builder.
void IndexQueueDeletion(int16_t index);
// Every indexed field of the list (and of its subtables) marked as missing its index gets an index
// record and is queued for building; its mark goes when the build ends.
void IndexBuildMissing(TbHandle fields);
// Carries out what is queued: deletions, then builds; answers how many indexes were built.
int32_t RunIndexBuilds();

// The index-building process: made once by the server; it works while something is queued and
// waits otherwise.
int16_t StartIndexBuildingProcess();
void IndexBuildingProcessMain();
void StopIndexBuildingProcess();
