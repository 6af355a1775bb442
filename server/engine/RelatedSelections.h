// RelatedSelections: a table's selection carried across the relations of the structure, in the
// calling process. Many to one: the one table's selection becomes the records whose related field
// holds a value that the relation field holds in the many table's selection; one to many: the many
// table's selection becomes the records whose relation field holds a value of the related field in
// the one table's selection. A relation into a subtable of the one table compares the field of
// every subrecord along the relation's path. The new selection lists the records in ascending
// number order and has no current record. Also the index scan: the first or last records of a
// field's order.
#pragma once

#include <cstdint>

// Along the relation field of the many table; the count of the new selection, or -1 with the error
// pending (-9951 for a field that starts no relation).
int32_t RelateManyToOne(int16_t manyTable, int16_t manyField);
int32_t RelateOneToMany(int16_t manyTable, int16_t manyField);
// Along every relation between the two tables (either way), `to` taking the records related to the
// selection of `from`; -1 with -9951 pending when no relation joins them.
int32_t RelateTables(int16_t from, int16_t to);
// The table's selection becomes its first `count` records in the field's order (through its index,
// else through a sort of the whole table), or its last `count` from the highest down.
int32_t ScanFieldOrder(int16_t table, int16_t field, int32_t count, bool fromEnd);
