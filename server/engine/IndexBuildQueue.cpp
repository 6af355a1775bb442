// IndexBuildQueue: the indexes waiting to be built (50-byte entries: a word, the index number, a
// word, a byte, the 40-byte description and a state byte), descriptions and their comparison, the
// path of a subtable's field list, and the keys per page of a key type.
#include <cstring>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "server/engine/AddressTables.h"
#include "server/engine/EngineState.h"
#include "server/engine/IndexStorage.h"

namespace {

enum : uint8_t {
  kQueuedByBuilder = 1,
  kQueuedHere = 2,
  kQueuedBuilding = 3,
};
constexpr uint8_t kDescriptionKind = 3;
constexpr uint8_t kRunningKind = 3;
constexpr uint8_t kEndedKind = 8;
constexpr int32_t kMaxDepth = 16;


std::vector<QueueEntry>& Queue() { return gEngineState.indexBuildQueue; }

uint8_t Kind(const IndexDescription& d) { return uint8_t(d.words[0] & 0xFF); }

}  // namespace

IndexDescription& RunningIndexBuild() { return gEngineState.runningIndexBuild; }

bool& RestartIndexBuild() { return gEngineState.restartIndexBuild; }

int32_t IndexBuildQueueLength() { return int32_t(Queue().size()); }

IndexDescription DescriptionOfIndex(int16_t index) {
  IndexDescription d{};
  if (const IndexRecord* r = IndexRecordOf(index)) {
    std::memcpy(d.words + 1, r->descriptionWords, sizeof r->descriptionWords);
    reinterpret_cast<uint8_t*>(d.words)[0] = kDescriptionKind;
  }
  return d;
}

// Word 0, which holds the kind, takes no part. With a depth of 2, words 4 and 5 are compared after
// words 2 and 1; the clamp to 16 keeps the last word read at 19.
bool IndexDescriptionsEqual(const IndexDescription& a, const IndexDescription& b) {
  if (a.words[2] != b.words[2] || a.words[1] != b.words[1]) return false;
  const int32_t depth = a.words[3] < 0 ? 0 : (a.words[3] > kMaxDepth ? kMaxDepth : a.words[3]);
  for (int32_t w = 4; w <= 3 + depth && w < 20; ++w)
    if (a.words[w] != b.words[w]) return false;
  return true;
}

bool QueueIndexBuild(int16_t index) {
  const IndexDescription d = DescriptionOfIndex(index);
  // The running build may have read some records already, so it is told to start over;
  // RunIndexBuilds repeats it before its entry leaves the queue.
  if (Kind(RunningIndexBuild()) == kRunningKind && IndexDescriptionsEqual(d, RunningIndexBuild()))
    RestartIndexBuild() = true;
  std::vector<QueueEntry>& queue = Queue();
  // Going backwards lets an entry be erased without shifting those still to be looked at. A
  // builder's entry gives way to the new one, while one queued here or being built already covers
  // the request.
  for (size_t i = queue.size(); i-- > 0;) {
    if (!IndexDescriptionsEqual(queue[i].Description(), d)) continue;
    if (queue[i].State() == kQueuedByBuilder) {
      queue.erase(queue.begin() + long(i));
    } else if (queue[i].State() == kQueuedHere || queue[i].State() == kQueuedBuilding) {
      return false;
    }
  }
  QueueEntry entry{};
  std::memcpy(entry.bytes + 2, &index, 2);
  std::memcpy(entry.bytes + 8, &d, sizeof d);
  entry.bytes[48] = kQueuedHere;
  queue.push_back(entry);
  return true;
}

void RemoveQueuedIndexBuilds(const IndexDescription& description) {
  if (Kind(RunningIndexBuild()) != kRunningKind) return;
  if (IndexDescriptionsEqual(RunningIndexBuild(), description)) RestartIndexBuild() = true;
  std::vector<QueueEntry>& queue = Queue();
  for (size_t i = queue.size(); i-- > 0;)
    if (queue[i].State() == kQueuedByBuilder && IndexDescriptionsEqual(queue[i].Description(), description))
      queue.erase(queue.begin() + long(i));
}

// The entry stays in the queue as kQueuedBuilding until EndIndexBuild, which lets QueueIndexBuild
// recognise a repeated request.
bool TakeNextIndexBuild(int16_t* index) {
  for (QueueEntry& entry : Queue()) {
    if (entry.State() != kQueuedByBuilder && entry.State() != kQueuedHere) continue;
    entry.bytes[48] = kQueuedBuilding;
    *index = entry.Index();
    RunningIndexBuild() = entry.Description();
    reinterpret_cast<uint8_t*>(RunningIndexBuild().words)[0] = kRunningKind;
    RestartIndexBuild() = false;
    return true;
  }
  return false;
}

void EndIndexBuild() {
  std::vector<QueueEntry>& queue = Queue();
  for (size_t i = 0; i < queue.size(); ++i) {
    if (queue[i].State() != kQueuedBuilding) continue;
    queue.erase(queue.begin() + long(i));
    break;
  }
  // From here on the kind no longer says running, so a new request for the same index does not ask
  // for a restart.
  reinterpret_cast<uint8_t*>(RunningIndexBuild().words)[0] = kEndedKind;
}

void DeleteQueuedIndexPages() {
  for (const QueueEntry& entry : Queue()) DeleteIndexPages(entry.Index());
  Queue().clear();
}

// Word 3 is the depth, word 1 the subtable's field in the table, and the words from 4 the path
// below it, ending with the sought field. For field 2 of the subtable at field 5 inside the one at
// field 3, the first level writes 3 to word 1 and 2 to word 4; the next puts 5 in word 4, 2 in
// word 5 and depth 2 in word 3. A dead end restores the description.
bool FindFieldListPath(TbHandle list, TbHandle sought, int16_t field, IndexDescription* x) {
  const int16_t count = DescriptorFieldCount(list);
  for (int16_t f = 1; f <= count; ++f) {
    if (FieldType(list, f) != kFieldSubtable) continue;
    const IndexDescription saved = *x;
    const int16_t depth = x->words[3];
    // This also ends the recursion when subtables contain one another.
    if (depth >= kMaxDepth) continue;
    if (depth == 0) {
      x->words[1] = f;
    } else {
      x->words[3 + depth] = f;
    }
    x->words[4 + depth] = field;
    x->words[3] = int16_t(depth + 1);
    TbHandle sub = GetSubtableDescriptor(FieldWord(list, f, kFieldEntryFlags));
    if (sub && (sub == sought || FindFieldListPath(sub, sought, field, x))) return true;
    *x = saved;
  }
  return false;
}

void RemoveIndexBuildsForField(TbHandle fields, int16_t field) {
  for (int16_t t = 1; t <= TableCount(); ++t) {
    TbHandle table = Runtime(t)->fieldList;
    if (!table) continue;
    IndexDescription d{};
    reinterpret_cast<uint8_t*>(d.words)[0] = kDescriptionKind;
    d.words[1] = field;
    d.words[2] = t;
    if (table == fields || FindFieldListPath(table, fields, field, &d)) {
      RemoveQueuedIndexBuilds(d);
      return;
    }
  }
}

int16_t KeysPerIndexPage(uint8_t keyType, int16_t alphaLength) {
  int32_t size;
  switch (keyType) {
    case kFieldAlpha:
      size = (alphaLength + 10) & ~1;
      if (size <= 0) return 128;
      break;
    case kFieldReal: size = 18; break;
    case kFieldDate: size = 14; break;
    case kFieldBoolean: case kFieldInteger: size = 10; break;
    case kFieldLong: case kFieldTime: size = 12; break;
    case kFieldLong8: size = 16; break;
    default: return 128;
  }
  // Each key costs four bytes more than its size, and the result is even and from 128 to 256. A
  // date gives 4088 / 18 = 227, so 226; a long gives 255, so 254; an integer's 292 is cut to 256.
  const int32_t c = 4088 / (size + 4);
  if (c < 128) return 128;
  if (c > 256) return 256;
  return int16_t(c & ~1);
}

