// ClientSearch: the searches of the client database access the server runs whole: a query with an
// array of values (delivered as the process's query settings say) and a key looked up in a field's
// index. The settings are sent before by ClientSetQuerySettings.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

// The number of records found, -1 when the query failed (LastRequestError tells why).
int32_t ClientQueryWithArray(int16_t table, int16_t field, const LangValue& array);
// The first record whose field holds the key (a value of the field's kind, texts as fixed
// strings), -1 when none or when the request failed.
int32_t ClientFindKey(int16_t table, int16_t field, const LangValue& key);
