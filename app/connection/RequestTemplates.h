// RequestTemplates: the byte-order templates of a request's data and of its reply, by request
// code, for the senders that name only the code. 0 converts nothing.
#pragma once

#include <cstdint>

struct RequestTemplates {
  int16_t data = 0;
  int16_t reply = 0;
};

RequestTemplates TemplatesOfRequest(int16_t code);
