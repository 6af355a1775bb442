/*
 * Supplies the default query services, whose answer of -1 tells callers that no editor or window
 * can run.
 */
#include "language/commands/QueryEditorServices.h"

namespace {

int16_t NoQueryEditor(int16_t, bool) { return -1; }
int16_t NoIndexSearch(int16_t) { return -1; }

}  // namespace

template <>
const QueryEditorServices ServiceHook<QueryEditorServices>::kStandard{
    .runQueryEditor = NoQueryEditor,
    .searchByIndexedFields = NoIndexSearch,
};
