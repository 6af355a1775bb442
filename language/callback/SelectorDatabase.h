// SelectorDatabase: the current process's records, selections, sets and named selections as the
// call-back's selectors reach them. In the server they are the data engine's own; in a client the
// client database access holds them and the server answers its requests, so that without a
// connection every request fails with the lost-connection error and no table has a record or a
// selection. Each operation answers 0 or the error to report; names are length-prefixed.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"

struct TableView {
  int32_t record = -1;    // the current record: -3 a new one, negative when none
  int32_t count = 0;      // records in the current selection
  int32_t position = 0;   // 0-based; 17000000 before the first record
  bool loaded = false;    // a current record buffer exists
  bool locked = false;    // loaded without write access because another process holds it
  bool readOnly = false;  // the table is read-only for the process
  int32_t selectionStamp = 0;  // moved by every change of the selection where the engine counts them, else 0
};

constexpr int32_t kNoCurrentRecord = -1;
constexpr int32_t kNewCurrentRecord = -3;

struct SelectorDatabase {
  bool (*view)(int16_t table, TableView* out);
  void (*setPosition)(int16_t table, int32_t position);
  int32_t (*recordAt)(int16_t table, int32_t position);  // -1 outside the selection
  // The current record released (saved when modified), then the record made current: a record
  // number, kNewCurrentRecord for a new empty one, kNoCurrentRecord for none.
  bool (*load)(int16_t table, int32_t record);
  void (*reload)(int16_t table, bool lock, bool readOnly);
  int16_t (*save)(int16_t table);
  void (*raiseChangeCounter)(int16_t table);
  int16_t (*deleteSelection)(int16_t table);
  int16_t (*setReadOnly)(int16_t table, bool readOnly);
  int32_t (*recordCount)(int16_t table);
  // The selection becomes that one record, at position 0.
  int16_t (*selectRecord)(int16_t table, int32_t record);
  int16_t (*refreshCounts)(int16_t table);  // -1: every table
  // The current record with its subrecords in the packed form, in a new handle (null when none is
  // loaded or memory lacks: the error tells which); and such a handle made the current record.
  TbHandle (*packCurrent)(int16_t table, int16_t* error);
  int16_t (*unpackIntoCurrent)(int16_t table, TbHandle packed);
  int16_t (*createSetFromSelection)(const unsigned char* name, int16_t table);
  int16_t (*useSet)(const unsigned char* name, int16_t* table, int32_t* position);
  int16_t (*addToSet)(const unsigned char* name, int16_t table);
  int16_t (*createEmptySet)(const unsigned char* name, int16_t table);
  int16_t (*clearSet)(const unsigned char* name);
  int16_t (*useNamedSelection)(const unsigned char* name, int16_t* table, int32_t* position);
  int16_t (*clearNamedSelection)(const unsigned char* name);
  // A field of the table's current record read into a value the caller then owns, and a value
  // stored into it (the field marked changed); 0 or the error, -1 when nothing can read the field.
  int16_t (*fieldValue)(int16_t table, int16_t field, LangValue* value);
  int16_t (*setFieldValue)(int16_t table, int16_t field, const LangValue& value);
  // A field of a record in the packed form of a record block, read without making it current.
  int16_t (*packedFieldValue)(int16_t table, TbHandle packed, int16_t field, LangValue* value);
  // The error the last record or selection operation left (0 when none), and its clearing.
  int16_t (*lastError)();
  void (*clearLastError)();
};

const SelectorDatabase& ServerSelectorDatabase();
const SelectorDatabase& ClientSelectorDatabase();
// The server's in the server program, the client's in a client.
const SelectorDatabase& CurrentSelectorDatabase();
