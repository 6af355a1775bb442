// ObjectAssociations: the table ends at its first pair with a null key, as look-ups and stores stop
// there; it grows as deep as the callers nest.
#include "toolbox/values/ObjectAssociations.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct Association {
  const void* key;
  void* object;
};

struct AssociationTable {
  Association* pairs = nullptr;
  int32_t used = 0;
  ~AssociationTable() { std::free(pairs); }
};

AssociationTable gAssociations;

// The pair with that key, or the end of the table (its first null key).
Association* FindPair(const void* key) {
  for (int32_t i = 0; i < gAssociations.used; ++i) {
    Association& pair = gAssociations.pairs[i];
    if (!pair.key || pair.key == key) return &pair;
  }
  return nullptr;
}

Association* AppendPair() {
  auto* grown = static_cast<Association*>(
      std::realloc(gAssociations.pairs, sizeof(Association) * size_t(gAssociations.used + 1)));
  if (!grown) return nullptr;
  gAssociations.pairs = grown;
  return &grown[gAssociations.used++];
}

}  // namespace

void AssociateObject(const void* key, void* object) {
  Association* pair = FindPair(key);
  if (!pair && object) pair = AppendPair();
  if (!pair) return;
  *pair = object ? Association{key, object} : Association{nullptr, nullptr};
}

void* FindAssociatedObject(const void* key) {
  Association* pair = FindPair(key);
  return pair && pair->key ? pair->object : nullptr;
}
