// KeptForms: forms read from the structure kept as they were decoded, so that a form opened again
// (a page served for each request, a subform's list form) is copied rather than read again. A kept
// form serves only while its resource holds the same bytes and nothing in the open files or the
// tables' descriptors changed since (the decoding reads the style sheets and the tables' fields).
#pragma once

#include <cstdint>
#include <memory>

struct FormRecord;

// ReadFormResource for the structure's form of that number, through the kept forms.
int16_t ReadKeptFormResource(int16_t number, const uint8_t* data, int64_t size, int16_t table,
                             std::unique_ptr<FormRecord>* form);
