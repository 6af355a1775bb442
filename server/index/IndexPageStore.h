// IndexPageStore: where a B-tree keeps its pages. The tree asks for pages by number and says which
// it changed; the store reads them, allocates and frees them and keeps the tree's root. The data
// engine has two: the data file's pages of an index, shared by every process, and a transaction's
// own pages, which hold the key changes of the transaction until it ends.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// How an index lays out its pages: the key type (the field type), the bytes of one key, how many
// entries a page holds and the page's size.
struct IndexShape {
  uint8_t keyType = 0;
  int16_t keySize = 0;
  int16_t capacity = 0;
  int32_t pageBytes = 0;
};

class IndexPageStore {
 public:
  virtual ~IndexPageStore() = default;
  virtual int32_t Root() = 0;  // -1 for an empty tree
  virtual void SetRoot(int32_t page) = 0;
  // The page's block (a cache block, read when it is not in memory); null when it cannot be had,
  // the reason left as the engine's pending error.
  virtual TbHandle Page(int32_t page) = 0;
  // A new page of the shape's size, its block cleared; -1 when there is no number or no room.
  virtual int32_t NewPage(TbHandle* block) = 0;
  virtual void FreePage(int32_t page) = 0;
  virtual void PageChanged(int32_t page, TbHandle block) = 0;
  // The page numbers in use are below this: a tree that names another page, or whose walk meets
  // more pages than this, is damaged.
  virtual int32_t PageCount() = 0;
  // The tree met a damaged page (a kind, count or link no sound page has); the store reports it.
  virtual void PageDamaged(int32_t page) = 0;
  // No page of the store is held by the caller now: pages it finished may be written and leave
  // memory (a tree being filled says so between pages).
  virtual void Settle() {}
};
