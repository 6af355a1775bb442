// SetNames: how the names of sets and named selections read on both sides: a name with the interprocess
// prefix is shared by every process, the user's set ("UserSet", or a name with the local prefix of
// string list 104) lives on the client, and the codes of the operations that combine two sets.
#pragma once

#include <cstdint>

constexpr int32_t kSetNameLength = 80;
constexpr int32_t kSelectionNameLength = 80;

enum : int16_t {
  kSetIntersection = 1,
  kSetUnion = 2,
  kSetDifference = 3,
};

bool IsInterprocessName(const unsigned char* name);
bool IsUserSetName(const unsigned char* name);
