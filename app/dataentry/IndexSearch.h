// IndexSearch: the search by indexed fields: a window of one text box per indexed field of the
// table (alpha, real, date, integer, long integer, time and 64-bit fields), page by page, whose
// accepted values select the records that equal every value typed.
#pragma once

#include <cstdint>

// The texts: items 4 (no indexed field), 5 (accept) and 6 (cancel) of list 27; items 4 (next page)
// and 5 (previous page) of list 139.
constexpr int16_t kIndexSearchTexts = 27;
constexpr int16_t kIndexSearchPageTexts = 139;

// Runs the window on the table; sets OK (0 when cancelled or when the table has no indexed field).
// 1 when the records were selected, 0 when not, -1 when no window could show.
int16_t SearchByIndexedFields(int16_t table);
