/*
 * Fills a table one record at a time through the process's current record: each pass loads a new
 * record, writes both fields through the installed form services, saves it and releases it before
 * the next. The form services must be installed beforehand.
 */
#include "server/shell/tests/NumberedRecords.h"

#include <unistd.h>

#include <cstring>

#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/Records.h"

void SaveNumberedRecords(int16_t table, int32_t count) {
  const RecordFormServices& form = Installed<RecordFormServices>();
  for (int32_t i = 0; i < count; ++i) {
    EngineLoadCurrentRecord(kNewRecord, table, false, false);
    TableSelectionState* state = TableState(table);
    LangValue number;
    number.tag = kLangLong;
    number.longValue = i;
    LangValue name;
    name.tag = kLangShortString;
    const std::string text = NameOf(i);
    name.string[0] = uint8_t(text.size());
    std::memcpy(name.string + 1, text.data(), text.size());
    TbHandle fields = Runtime(table)->fieldList;
    if (!form.setFieldValue(fields, state->recordData, 1, number) || !form.setFieldValue(fields, state->recordData, 2, name))
      _exit(6);
    // Set by hand after both fields are written and before the save, which works on the record's
    // state.
    state->changed = 1;
    if (SaveCurrentRecord(table, false) != 0) _exit(6);
    ReleaseCurrentRecord(table);
  }
}
