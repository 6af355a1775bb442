#include "server/engine/DataFileChanges.h"

DataFileChanges& ChangedParts() {
  static DataFileChanges changes;
  return changes;
}
