// QueryEditorServices: the query commands given no criteria let the user build them in data entry's
// query editor or its search by indexed fields, which data entry installs above the language. Without it there is no editor to open
// and the commands raise "not available".
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct QueryEditorServices {
  // The editor on the table (in its selection only when asked), the query run when accepted:
  // 1 performed, 0 cancelled, -1 when no editor can run.
  int16_t (*runQueryEditor)(int16_t table, bool inSelection);
  // The window of the table's indexed fields, the records equal to the values typed selected:
  // 1 selected, 0 cancelled or no indexed field, -1 when no window can show.
  int16_t (*searchByIndexedFields)(int16_t table);
  // The table's input form shown to type search values in, the query they make run when it is
  // accepted: 1 performed, 0 cancelled or nothing typed, -1 when the table has no form to show.
  int16_t (*runQueryByForm)(int16_t table);
};
template <>
const QueryEditorServices ServiceHook<QueryEditorServices>::kStandard;
