// IndexPageStores: the two places where the engine keeps the pages of an index's B-tree. The data
// file's pages are shared by every process: their numbers map to file addresses through the
// index's page table, loaded pages live in the server's index page cache, and a free page number
// goes on the index's free chain. A transaction's own tree holds the key changes of the
// transaction (additions, and removals marked by the high bit of the record number) in pages of
// the process's changed-page map; it is dropped when the transaction ends, so a cancelled
// transaction leaves the shared tree untouched.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "server/index/IndexPageStore.h"

// The index's page layout from its record and its field (false for a removed or unknown index).
bool IndexShapeOf(int16_t index, IndexShape* shape);
// The descriptor (table or subtable) and the number of the field an index keys, or null.
TbHandle IndexedField(int16_t index, int16_t* field, int16_t* table);

class DataFileIndexPages : public IndexPageStore {
 public:
  DataFileIndexPages(int16_t index, const IndexShape& shape) : fIndex(index), fShape(shape) {}
  int32_t Root() override;
  void SetRoot(int32_t page) override;
  TbHandle Page(int32_t page) override;
  int32_t NewPage(TbHandle* block) override;
  void FreePage(int32_t page) override;
  void PageChanged(int32_t page, TbHandle block) override;
  int32_t PageCount() override;
  void PageDamaged(int32_t page) override;
  // Once the pages changed since the last time fill the write-ahead size, the new ones are written.
  void Settle() override;

 private:
  int16_t fIndex;
  IndexShape fShape;
  std::vector<int32_t> fChanged;  // since the last write ahead
  int64_t fChangedBytes = 0;
};

class TransactionIndexPages : public IndexPageStore {
 public:
  TransactionIndexPages(int16_t index, const IndexShape& shape) : fIndex(index), fShape(shape) {}
  int32_t Root() override;
  void SetRoot(int32_t page) override;
  TbHandle Page(int32_t page) override;
  int32_t NewPage(TbHandle* block) override;
  void FreePage(int32_t page) override;
  void PageChanged(int32_t, TbHandle) override {}
  int32_t PageCount() override;
  void PageDamaged(int32_t page) override;

 private:
  int16_t fIndex;
  IndexShape fShape;
};

// Whether the calling process's transaction has changed keys of the index.
bool TransactionChangedIndex(int16_t index);
void ForgetTransactionIndexTrees();
