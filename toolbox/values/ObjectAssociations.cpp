// ObjectAssociations: the table ends at its first pair with a null key, as look-ups and stores stop
// there; it grows as deep as the callers nest.
#include "toolbox/values/ObjectAssociations.h"

#include <cstdint>
#include <cstdlib>

#include "toolbox/values/ValuesState.h"

namespace {

using Association = ObjectAssociation;

ObjectAssociationTable& Associations() { return CurrentValuesState().associations; }

// The pair with that key, or the end of the table (its first null key).
Association* FindPair(const void* key) {
  for (int32_t i = 0; i < Associations().used; ++i) {
    Association& pair = Associations().pairs[i];
    if (!pair.key || pair.key == key) return &pair;
  }
  return nullptr;
}

Association* AppendPair() {
  auto* grown = static_cast<Association*>(
      std::realloc(Associations().pairs, sizeof(Association) * size_t(Associations().used + 1)));
  if (!grown) return nullptr;
  Associations().pairs = grown;
  return &grown[Associations().used++];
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
