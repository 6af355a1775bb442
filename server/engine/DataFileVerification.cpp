// DataFileVerification: one byte per block of each segment counts how often it is named; the
// bitmap pages are then read against those counts. Whatever the file claims (a record's size, an
// index's page count) is checked against the segments before it sizes a read or a loop, so that a
// damaged file is checked in time proportional to the file.
#include "server/engine/DataFileVerification.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "server/engine/AddressTables.h"
#include "server/engine/DataFileBytes.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/IndexPageStores.h"
#include "server/engine/IndexStorage.h"
#include "server/engine/SegmentBitmaps.h"
#include "server/engine/StoredRecord.h"
#include "server/index/IndexTree.h"

namespace {

// Gathers the report while the areas of the file are named. VerifyDataFile must size the counters
// before the first call of Name, which indexes them by segment and block.
struct Checker {
  DataFileVerification report;
  std::vector<std::vector<uint8_t>> named;  // per segment, per block

  void Problem(const std::string& what) {
    // Only the first problem keeps its text; later ones show in the counters alone.
    if (report.firstProblem.empty()) report.firstProblem = what;
  }

  void Name(int32_t segment, int64_t offset, int64_t length, const char* what) {
    SegmentInfo* s = Segment(segment);
    // An area is refused whole when any part lies outside, and names no block then. This check
    // also keeps the indexes below within the counters, which cover the segment up to its end.
    if (!s || offset < 0 || length <= 0 || offset + length > s->end) {
      ++report.outOfRange;
      Problem(std::string(what) + " lies outside its segment");
      return;
    }
    // The last block is that of the last byte, not of the byte after it: with 128-byte blocks,
    // offset 256 and length 300 name blocks 2 to 4.
    const int64_t first = offset >> s->blockShift, last = (offset + length - 1) >> s->blockShift;
    std::vector<uint8_t>& blocks = named[size_t(segment - 1)];
    for (int64_t b = first; b <= last; ++b) {
      ++report.blocksNamed;
      // The first naming finds 0; each further one counts the block as named twice.
      if (blocks[size_t(b)]++ != 0) {
        ++report.namedTwice;
        Problem(std::string(what) + " shares a block with another");
      }
    }
  }

  // False when the block lies outside its segment (counted).
  bool NameAddress(int32_t address, int64_t length, const char* what) {
    if (address < 0) {
      ++report.outOfRange;
      Problem(std::string(what) + " has no address");
      return false;
    }
    // Name returns nothing, so a change in the counter tells whether the area was refused. A
    // shared block still answers true.
    const int64_t before = report.outOfRange;
    Name(AddressSegment(address), AddressOffset(address), length, what);
    return report.outOfRange == before;
  }
};

void NameFixedAreas(Checker& c) {
  const DataFileHeader& header = DataFileHeaderInMemory();
  for (int32_t number = 1; number <= SegmentCount(); ++number) {
    SegmentInfo* s = Segment(number);
    // In segment 1 with 128-byte blocks the head runs to 640 + 16384 = 17024; in the others it
    // runs to 16896, where the first bitmap page of a new segment starts.
    c.Name(number, 0, BitmapPageTableOffset(number) + kBitmapPageTableEntries * 4, "the head of a segment");
    // The page addresses and page count used below come from the loaded bitmap, so it is loaded
    // first.
    LoadSegmentBitmap(number);
    const int32_t* pages = BitmapPageAddresses(s);
    // The 128 bytes from 17408 to 17536 belong to the head only when the first bitmap page lies at
    // its usual place.
    if (number > 1 && s->pageCount > 0 && AddressOffset(pages[0]) == kOtherSegmentFirstPage)
      c.Name(number, kOtherSegmentFirstPage + kBitmapPageSize, kOtherSegmentEnd - kOtherSegmentFirstPage - kBitmapPageSize,
             "the end of a segment's head");
    for (int32_t p = 0; p < s->pageCount; ++p) {
      if (AddressSegment(pages[p]) != number) {
        ++c.report.outOfRange;
        c.Problem("a bitmap page lies in another segment");
        continue;
      }
      c.NameAddress(pages[p], kBitmapPageSize, "a bitmap page");
    }
  }
  c.NameAddress(header.segmentTable, SegmentTableSize(), "the segment table");
  c.NameAddress(header.tableDirectory, TableDirectorySize(), "the table directory");
  if (header.preferencesAddress != kNoAddress && header.preferencesLength > 0)
    c.NameAddress(header.preferencesAddress, header.preferencesLength, "the preferences");
}

// The page table of an index, one directory page (512 page numbers) read at a time; a directory
// page that is missing stands for its 512 numbers at once.
void NameIndexPages(Checker& c, const IndexRecord& r) {
  // An index without pages may lack a top table; one that claims pages may not.
  if (r.topTable <= kIndexDamagedAddressLimit) {
    if (r.pageCount > 0) {
      ++c.report.damagedIndexes;
      c.Problem("an index's pages have no page table");
    }
    return;
  }
  if (!c.NameAddress(r.topTable, kIndexTopTableSize, "an index top table")) return;
  int32_t top[kIndexTopTableSize / 4] = {};
  if (ReadDataFileAt(top, sizeof top, r.topTable, 0) != 0) {
    ++c.report.damagedIndexes;
    c.Problem("an index top table cannot be read");
    return;
  }
  ConvertLongs(top, kIndexTopTableSize / 4, DataFileIsBigEndian());
  // Rounded up: 513 pages need 2 directory pages.
  const int32_t directories = (r.pageCount + kIndexDirectoryEntries - 1) / kIndexDirectoryEntries;
  // All entries are visited, not just those the page count needs: a directory page beyond it still
  // occupies blocks and would otherwise be reported as used but unnamed. Such a page is named but
  // not read.
  for (int32_t d = 0; d < kIndexDirectoryEntries; ++d) {
    if (top[d] <= kIndexDamagedAddressLimit) {
      if (d < directories) {
        ++c.report.damagedIndexes;
        c.Problem("an index's page numbers lack their directory page");
      }
      continue;
    }
    if (!c.NameAddress(top[d], kIndexDirectoryPageSize, "an index directory page") || d >= directories) continue;
    int32_t words[kIndexDirectoryPageSize / 4];
    if (ReadDataFileAt(words, sizeof words, top[d], 0) != 0) {
      ++c.report.damagedIndexes;
      c.Problem("an index directory page cannot be read");
      continue;
    }
    ConvertLongs(words, kIndexDirectoryPageSize / 4, DataFileIsBigEndian());
    // The last directory page is used in part: with 600 pages the first gives 512 entries and the
    // second 88.
    const int32_t last = std::min(kIndexDirectoryEntries, r.pageCount - d * kIndexDirectoryEntries);
    // Each entry is a pair of words, address and length; one without a usable address or length
    // names nothing.
    for (int32_t k = 0; k < last; ++k)
      if (words[2 * k] > kIndexDamagedAddressLimit && words[2 * k + 1] > 0)
        c.NameAddress(words[2 * k], words[2 * k + 1], "an index page");
  }
}

// The B-tree itself, read through the engine's pages as a query would.
void CheckIndexTree(Checker& c, int16_t index) {
  IndexShape shape;
  // An index for which no shape can be had is left out without being counted as damaged.
  if (!IndexShapeOf(index, &shape)) return;
  DataFileIndexPages pages(index, shape);
  int64_t entries = 0;
  if (IndexTreeCheck(pages, shape, &entries) != 0) {
    ++c.report.damagedIndexes;
    c.Problem("an index's pages are damaged");
  }
}

void NameIndexes(Checker& c) {
  const TableDirectoryHead& head = DirectoryHead();
  // The index table occupies full 512-byte units, so its length is rounded up before it is named.
  if (head.indexTable != kNoAddress && IndexCount() > 0)
    c.NameAddress(head.indexTable, (IndexCount() * kIndexRecordSize + 511) / 512 * 512, "the index table");
  for (int16_t i = 1; i <= IndexCount(); ++i) {
    const IndexRecord r = *IndexRecordOf(i);
    if (r.keyType == kRemovedIndexType) continue;
    // Checked before the count enters any arithmetic or loop; an index that fails is neither named
    // nor walked.
    if (r.pageCount < 0 || r.pageCount > kMaxIndexPageNumber + 1) {
      ++c.report.damagedIndexes;
      c.Problem("an index claims more pages than an index can have");
      continue;
    }
    NameIndexPages(c, r);
    CheckIndexTree(c, i);
  }
}

// A record's stored bytes as its table, number, length and checksum say they should be.
bool SoundStoredRecord(const uint8_t* bytes, int32_t size, int16_t table, int32_t record) {
  if (size < kStoredRecordHead) return false;
  StoredRecordHead head;
  // The length in the head must agree with the size from the address table, which also keeps the
  // checksum within the bytes that were read.
  if (!DecodeStoredRecordHead(bytes, &head) || head.length != size - kStoredRecordHead) return false;
  if (uint32_t(head.recordAndTable) != uint32_t(RecordAndTable(record, table))) return false;
  // Records with the old marker pass without a checksum comparison.
  return head.marker == kOldRecordMarker || RecordChecksum(bytes + kStoredRecordHead, head.length) == head.checksum;
}

// Only called for a record that lies inside its segment, so its size is bounded by the file.
bool SoundRecord(int32_t address, int32_t size, int16_t table, int32_t record) {
  // Tested before the buffer is made, since a negative size would turn into a huge one.
  if (size < kStoredRecordHead) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (ReadDataFileAt(bytes.data(), size, address, 0) != 0) return false;
  return SoundStoredRecord(bytes.data(), size, table, record);
}

// Records read through a window of the file: records stored one after another, as loads store
// them, cost one read per window instead of one each.
class RecordWindow {
 public:
  // The address must lie inside an existing segment: the segment's record is used without a null
  // test, so callers check the range first.
  bool Sound(int32_t address, int32_t size, int16_t table, int32_t record) {
    const int32_t segment = AddressSegment(address);
    const int64_t offset = AddressOffset(address);
    if (segment != fSegment || offset < fStart || offset + size > fStart + int64_t(fBytes.size())) {
      const SegmentInfo* s = Segment(segment);
      // The window stops at the segment's end, so that it does not ask for bytes beyond it.
      const int64_t length = std::min<int64_t>(kWindowBytes, s->end - offset);
      // A record larger than the 1 MiB window is read by itself and leaves the window as it was.
      if (size > length) return SoundRecord(address, size, table, record);
      fBytes.resize(size_t(length));
      if (ReadDataFileAt(fBytes.data(), int32_t(length), address, 0) != 0) {
        // The buffer no longer matches its old place. Segment 0 fits no address, so the next call
        // reads a new window; this record gets a read of its own, as the failure may lie elsewhere
        // in the window.
        fSegment = 0;
        return SoundRecord(address, size, table, record);
      }
      fSegment = segment;
      fStart = offset;
    }
    return SoundStoredRecord(fBytes.data() + (offset - fStart), size, table, record);
  }

 private:
  static constexpr int64_t kWindowBytes = int64_t(1) << 20;
  int32_t fSegment = 0;
  int64_t fStart = 0;
  std::vector<uint8_t> fBytes;
};

// Works in two passes: the chain of free numbers is followed and marked first, then each number
// outside it must have an address. Without the first pass a free number could not be told from one
// lost from the chain.
void CheckTable(Checker& c, int16_t t, bool readRecords) {
  TableDirectoryEntry* e = DirectoryEntry(t);
  if (e->pageDirectory != kNoAddress) c.NameAddress(e->pageDirectory, kPageDirectoryBlock, "a page directory");
  for (int32_t page = 0; page < e->pageCount; ++page)
    c.NameAddress(PageDirectoryAddress(t, page), kAddressPageBlock, "an address page");
  std::vector<uint8_t> free(size_t(e->slots), 0);
  RecordWindow window;
  int32_t current = e->freeHead;
  int64_t steps = 0;
  while (current < kFreeChainEnd) {
    // A link outside the table or to a number already visited ends the walk, so a looping chain
    // cannot run forever.
    if (current < 0 || current >= e->slots || free[size_t(current)] || ++steps > e->slots) {
      ++c.report.brokenChains;
      c.Problem("a chain of free numbers is broken");
      break;
    }
    free[size_t(current)] = 1;
    int32_t size = 0;
    const int32_t address = GetRecordAddress(current, t, &size);
    if (address >= 0) {
      ++c.report.brokenChains;
      c.Problem("a free number's entry holds an address");
      break;
    }
    ++c.report.freeNumbers;
    // A free number's entry holds the complement of the next one: -6 leads to number 5.
    current = ~address;
  }
  for (int32_t record = 0; record < e->slots; ++record) {
    if (free[size_t(record)]) continue;
    int32_t size = 0;
    const int32_t address = GetRecordAddress(record, t, &size);
    // After a broken chain, each free number that the walk did not reach is counted here too.
    if (address < 0) {
      ++c.report.brokenChains;
      c.Problem("a free number is missing from its chain");
      continue;
    }
    ++c.report.liveRecords;
    // The address is named even when records are not to be read, because CompareBitmaps needs
    // every block in use.
    const bool inside = c.NameAddress(address, size, "a record");
    // The order matters: a record outside its segment counts as damaged without reaching the
    // window, which relies on a valid place.
    if (readRecords && (!inside || !window.Sound(address, size, t, record))) {
      ++c.report.damagedRecords;
      c.Problem("a stored record is damaged");
    }
  }
}

// Must run after everything has been named, or used blocks would appear unnamed.
void CompareBitmaps(Checker& c) {
  for (int32_t number = 1; number <= SegmentCount(); ++number) {
    SegmentInfo* s = Segment(number);
    const std::vector<uint8_t>& blocks = c.named[size_t(number - 1)];
    for (size_t b = 0; b < blocks.size(); ++b) {
      // Block 5000 is bit 904 of page 1. A bitmap page that is not there counts as all free.
      const int32_t page = int32_t(b / kBlocksPerBitmapPage);
      const uint8_t* bits = BitmapPageBits(s, page);
      const bool marked = bits && BlockBitSet(bits, int32_t(b % kBlocksPerBitmapPage));
      if (blocks[b] && !marked) {
        ++c.report.notMarked;
        c.Problem("a named block is marked free");
      } else if (!blocks[b] && marked) {
        ++c.report.markedUnnamed;
        c.Problem("a block is marked used that nothing names");
      }
    }
  }
}

}  // namespace

DamagedRecordsFound FindDamagedRecords(size_t limit) {
  DamagedRecordsFound found;
  RecordWindow window;
  for (int16_t t = 1; t <= TableCount(); ++t) {
    const int32_t slots = DirectoryEntry(t)->slots;
    for (int32_t record = 0; record < slots; ++record) {
      int32_t size = 0;
      const int32_t address = GetRecordAddress(record, t, &size);
      if (address < 0) continue;  // a free number
      const SegmentInfo* s = Segment(AddressSegment(address));
      const int64_t offset = AddressOffset(address);
      // The range is tested here because no Checker is involved; the sum is made in 64 bits, so a
      // damaged size cannot overflow it.
      const bool inside = s && size > 0 && offset >= 0 && offset + size <= s->end;
      if (inside && window.Sound(address, size, t, record)) continue;
      ++found.count;
      // The limit bounds only the list; the count goes on to the last table.
      if (found.first.size() < limit) found.first.push_back({t, record});
    }
  }
  return found;
}

DataFileVerification VerifyDataFile(bool readRecords) {
  Checker c;
  c.named.resize(size_t(SegmentCount()));
  for (int32_t number = 1; number <= SegmentCount(); ++number) {
    const SegmentInfo* s = Segment(number);
    // A block used in part needs a counter as well, so the division rounds up: an end of 300 with
    // 128-byte blocks gives 3.
    c.named[size_t(number - 1)].assign(size_t((int64_t(s->end) + s->blockSize - 1) / s->blockSize), 0);
  }
  NameFixedAreas(c);
  NameIndexes(c);
  c.report.tables = TableCount();
  for (int16_t t = 1; t <= TableCount(); ++t) CheckTable(c, t, readRecords);
  CompareBitmaps(c);
  return c.report;
}
