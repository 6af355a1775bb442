// OlderForm: the older flat form (format 13: the format, the page count, then one chain of records
// per page, each record a kind byte, a pad byte and the kind's payload, a chain ended by kind 0, a
// group's members a chain of their own behind it). Its records are read into layout objects that
// keep their record, and the form is written back in the same form: each kept record with the
// object's bounds as they are now, records for the objects added since, so that the forms runtime
// reads it as it did and an unchanged form keeps its bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "design/formeditor/StoredFormContainer.h"

constexpr uint8_t kOlderFormFormat = 13;

// Whether the data are an older flat form, and in which byte order.
bool IsOlderForm(const uint8_t* data, int32_t size, bool* big);
// 0 and the pages 0 to the page count (page 0 empty), or -8 for damaged data.
int32_t ReadOlderForm(const uint8_t* data, int32_t size, LayoutEditor* editor, FormPages* pages);
// The form in its older layout, in the byte order it was read in; false for an object it cannot hold.
bool WriteOlderForm(std::vector<uint8_t>* out, const FormPages& pages, bool big);
