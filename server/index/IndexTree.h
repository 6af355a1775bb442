// IndexTree: the B-tree of one index over its page store. Entries are (key, record number) pairs
// kept in the order of the keys and, among equal keys, of the record numbers; leaves are chained
// left to right, inner pages hold the first entry of each child but the first. Removing an entry
// never merges pages (a page left empty stays in its place), so a walk never meets a page that a
// removal moved. Every page read is checked (its kind, its count against the page's capacity, its
// links against the store's page count) and every walk is bounded by the page count, so a damaged
// tree answers kIndexDamaged instead of a loop or a read past a page. The high bit of a record
// number is the tree's own mark (a transaction's removals): it is stored but left out of the order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "server/index/IndexPageStore.h"

constexpr int32_t kIndexRecordMark = int32_t(0x80000000u);
// The engine's codes for a page that cannot be read and for a page that cannot be had.
constexpr int16_t kIndexPageUnreadable = -10504;
constexpr int16_t kIndexNoRoom = -9999;
constexpr int16_t kIndexDamaged = -10501;  // a page whose kind, count or links cannot be, or a walk that loops

// One end of a walk: none (open) or a key, inclusive or not.
struct IndexBound {
  const uint8_t* key = nullptr;
  bool exclusive = false;
};

class IndexEntryVisitor {
 public:
  virtual ~IndexEntryVisitor() = default;
  // False stops the walk.
  virtual bool Visit(const uint8_t* key, int32_t record) = 0;
};

// 0, or the error that stopped the change (no page could be had: the tree is as it was).
int16_t IndexTreeInsert(IndexPageStore& store, const IndexShape& shape, const uint8_t* key, int32_t record);
// Removes one entry equal to (key, record) (the mark included); false when there is none.
bool IndexTreeRemove(IndexPageStore& store, const IndexShape& shape, const uint8_t* key, int32_t record);
// The record of the first entry of the key, -1 when none.
int32_t IndexTreeFindFirst(IndexPageStore& store, const IndexShape& shape, const uint8_t* key);
// Whether an entry equal to (key, record) is there, and its record number as stored.
bool IndexTreeFindEntry(IndexPageStore& store, const IndexShape& shape, const uint8_t* key, int32_t record,
                        int32_t* stored);
// Visits the entries from low to high in the tree's order (texts bounded by their primary order);
// 0, or the error of a page that could not be had.
int16_t IndexTreeWalk(IndexPageStore& store, const IndexShape& shape, IndexBound low, IndexBound high,
                      IndexEntryVisitor& visitor);
// Fills an empty tree with entries already in the tree's order, every page full.
int16_t IndexTreeBuild(IndexPageStore& store, const IndexShape& shape, const uint8_t* keys, const int32_t* records,
                       int32_t count);

// Fills an empty tree from entries handed over one at a time in the tree's order, every page full.
// Each page is finished before the next is taken, and the store is told (Settle) whenever no page
// is held, so that it may write finished pages and let them leave memory: the filler itself keeps
// only the first entry of each page of the level above the leaves. A filler that is not finished
// gives back the pages it took.
class IndexTreeFiller {
 public:
  IndexTreeFiller(IndexPageStore& store, const IndexShape& shape);
  ~IndexTreeFiller();
  IndexTreeFiller(const IndexTreeFiller&) = delete;
  IndexTreeFiller& operator=(const IndexTreeFiller&) = delete;
  // 0, or the error that stopped the build (kIndexNoRoom, kIndexPageUnreadable).
  int16_t Add(const uint8_t* key, int32_t record);
  // The levels above the leaves, and the root set; 0 or the error.
  int16_t Finish();

 private:
  struct Made {
    int32_t page;
    int32_t record;
    size_t key;  // offset in fKeys
  };
  int16_t StartLeaf();
  void Abandon();

  IndexPageStore& fStore;
  IndexShape fShape;
  std::vector<Made> fLevel;
  std::vector<uint8_t> fKeys;
  std::vector<int32_t> fPages;  // every page taken, given back when the build fails
  TbHandle fLeaf = nullptr;     // locked while entries go into it
  int32_t fLeafPage = -1;
  int32_t fInLeaf = 0;
  bool fFailed = false;
  bool fFinished = false;
};

// The tree's order of two entries of the shape, each its key followed by its record number
// (4 bytes); -1, 0 or 1.
int CompareIndexEntries(const IndexShape& shape, const uint8_t* a, const uint8_t* b);
// Sorts `count` such entries in place into the tree's order.
void SortIndexEntries(const IndexShape& shape, uint8_t* entries, int32_t count);
// Checks the whole tree: every page reachable once, sound, its leaves all at one depth and chained
// left to right in the order of their entries. 0 or kIndexDamaged; *entries the entries counted.
// Takes time in proportion to the pages, whatever the pages claim.
int16_t IndexTreeCheck(IndexPageStore& store, const IndexShape& shape, int64_t* entries);
// Frees every page; the tree is empty afterwards.
void IndexTreeClear(IndexPageStore& store, const IndexShape& shape);
