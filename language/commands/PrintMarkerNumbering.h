// PrintMarkerNumbering: the print-marker commands name a form's markers by the language's codes (0
// the detail, 100 the footer, 200 the header, 201 on the header levels, 300 on the breaks from the
// last one up); the form's marker table holds them by index (0 footer, 1 header, 2 detail, 3 on the
// breaks, 13 on the header levels). A form has a break markers and b header-level markers. The
// markers stand in one chain from the top: header, header levels, detail, breaks, footer.
#pragma once

#include <cstdint>

// The index of a code; -1 for a code that names no marker of the form.
int32_t MarkerIndexOfCode(int32_t code, int32_t a, int32_t b);
// The index of the marker above the one at index (the previous one in the chain); -1 for the first.
int32_t MarkerCodeOfIndex(int32_t index, int32_t a, int32_t b);
// The index of the marker below the one at index (the next one in the chain); -1 for the last.
int32_t NextMarkerIndex(int32_t index, int32_t a, int32_t b);
