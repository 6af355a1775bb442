// IndexTree: a page is a 16-byte head (the cache's use counter at 0 and changed byte at 13, the
// kind at 2, the entry count at 4, the next leaf or the first child at 8), then the keys of its
// capacity, then their record numbers, and in inner pages the children after the first. The code
// is one template over the key type's comparison, so that searching a page compares plain values.
// A change that splits pages takes every page it needs before it moves anything, so that running
// out of room leaves the tree as it was.
#include "server/index/IndexTree.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "server/index/CachePool.h"
#include "server/index/IndexKeys.h"
#include "toolbox/values/RawValues.h"

namespace {

// Bytes 0 and 13 of the head belong to the cache, so the code here writes only these three fields
// of it and leaves the rest alone.
enum : int32_t {
  kPageKind = 2,
  kPageCount = 4,
  kPageLink = 8,
};
// The kind decides how the link is read: in a leaf it is the next leaf, -1 at the end of the
// chain; in an inner page it is child 0. Sound rejects any other kind.
enum : uint8_t {
  kLeafPage = 1,
  kInnerPage = 2,
};
// The top bit of a stored record number is a mark, not part of the number. Masked with this,
// 0x80000005 and 5 compare as the same record.
constexpr int32_t kRecordBits = 0x7FFFFFFF;

// The comparisons of one key type: the tree's order and the order of range bounds.
struct AlphaKeys {
  // Pages are laid out by Entry, but Walk searches them by Bound. That works only while Entry
  // keeps texts that Bound finds equal next to each other, in the same direction.
  static int Entry(const uint8_t* a, const uint8_t* b) { return CompareKeyTexts(a, b, 0); }
  static int Bound(const uint8_t* a, const uint8_t* b) { return CompareKeyTextsPrimary(a, b); }
};
template <typename T>
struct PlainKeys {
  static int Entry(const uint8_t* a, const uint8_t* b) { return ThreeWayOrder(LoadValue<T>(a), LoadValue<T>(b)); }
  static int Bound(const uint8_t* a, const uint8_t* b) { return Entry(a, b); }
};

// A page held in memory for the time of a step (its block locked, so the cache cannot purge it).
class PinnedPage {
 public:
  // A number outside the store's pages is not asked for: the page stays not had.
  PinnedPage(IndexPageStore& store, int32_t page) : fStore(store), fPage(page) {
    fOutside = page < 0 || page >= store.PageCount();
    fBlock = fOutside ? nullptr : store.Page(page);
    if (fBlock) fBytes = reinterpret_cast<uint8_t*>(CacheLockHandle(fBlock));
  }
  // Takes the block that NewPage handed out with the number, so a new page is pinned without
  // asking the store for it again.
  PinnedPage(IndexPageStore& store, int32_t page, TbHandle fresh) : fStore(store), fPage(page), fBlock(fresh) {
    if (fBlock) fBytes = reinterpret_cast<uint8_t*>(CacheLockHandle(fBlock));
  }
  ~PinnedPage() {
    if (fBlock) CacheUnlockHandle(fBlock);
  }
  // A copy would unlock the same block a second time when it goes.
  PinnedPage(const PinnedPage&) = delete;
  PinnedPage& operator=(const PinnedPage&) = delete;

  bool Ok() const { return fBytes != nullptr; }
  bool Outside() const { return fOutside; }
  int32_t Number() const { return fPage; }
  uint8_t* Bytes() const { return fBytes; }
  // Writing through Bytes() tells the store nothing; each step that alters a page has to call this
  // before the pin ends.
  void Changed() { fStore.PageChanged(fPage, fBlock); }

 private:
  IndexPageStore& fStore;
  int32_t fPage;
  TbHandle fBlock = nullptr;
  uint8_t* fBytes = nullptr;
  bool fOutside = false;
};

// The fields of a page of a shape.
class PageLayout {
 public:
  // The arrays are sized for the full capacity, so their offsets don't depend on the count. With
  // 4-byte keys and a capacity of 10, the keys start at 16, the records at 16 + 40 = 56 and the
  // children at 56 + 40 = 96. fChildren is computed from fRecords, so fRecords must stay declared
  // first.
  explicit PageLayout(const IndexShape& s)
      : fKeySize(s.keySize),
        fCapacity(s.capacity),
        fRecords(kIndexPageHead + s.capacity * s.keySize),
        fChildren(fRecords + 4 * s.capacity) {}

  int16_t KeySize() const { return fKeySize; }
  int16_t Capacity() const { return fCapacity; }
  static bool IsLeaf(const uint8_t* p) { return p[kPageKind] == kLeafPage; }
  static int32_t Count(const uint8_t* p) { return LoadValue<int16_t>(p + kPageCount); }
  static void SetCount(uint8_t* p, int32_t n) { StoreValue<int16_t>(p + kPageCount, int16_t(n)); }
  static int32_t Link(const uint8_t* p) { return LoadValue<int32_t>(p + kPageLink); }
  static void SetLink(uint8_t* p, int32_t page) { StoreValue<int32_t>(p + kPageLink, page); }
  // The link of -1 suits a leaf at the end of the chain. An inner page must be given child 0
  // afterwards, as Sound takes a negative link there for damage.
  void Init(uint8_t* p, uint8_t kind) const {
    p[kPageKind] = kind;
    SetCount(p, 0);
    SetLink(p, -1);
  }
  uint8_t* Key(uint8_t* p, int32_t i) const { return p + kIndexPageHead + i * fKeySize; }
  const uint8_t* Key(const uint8_t* p, int32_t i) const { return p + kIndexPageHead + i * fKeySize; }
  int32_t Record(const uint8_t* p, int32_t i) const { return LoadValue<int32_t>(p + fRecords + 4 * i); }
  void SetRecord(uint8_t* p, int32_t i, int32_t r) const { StoreValue<int32_t>(p + fRecords + 4 * i, r); }
  // Child 0 is in the head; child i after separator i - 1.
  int32_t Child(const uint8_t* p, int32_t i) const { return i == 0 ? Link(p) : LoadValue<int32_t>(p + fChildren + 4 * (i - 1)); }
  // Slot i - 1 of the child array holds child i, the one to the right of entry i - 1. A separator
  // and its right child thus share an index and move together in Shift and CopyOut.
  void SetChild(uint8_t* p, int32_t i, int32_t page) const {
    if (i == 0) SetLink(p, page);
    else StoreValue<int32_t>(p + fChildren + 4 * (i - 1), page);
  }
  // Entries [from, count) move `by` places (negative: to the left).
  void Shift(uint8_t* p, int32_t from, int32_t by, bool children) const {
    // Reads the count from the page, so callers shift while it still describes the entries in
    // place and set the new count afterwards. With 5 entries, from 2 and by 1, entries 2 to 4 move
    // to 3 to 5, and place 2 keeps its old bytes until the caller fills it.
    const int32_t n = Count(p) - from;
    if (n <= 0) return;
    // Source and target overlap when more than one entry moves by one place, hence memmove and not
    // memcpy.
    std::memmove(Key(p, from + by), Key(p, from), size_t(n) * size_t(fKeySize));
    std::memmove(p + fRecords + 4 * (from + by), p + fRecords + 4 * from, size_t(n) * 4);
    if (children) std::memmove(p + fChildren + 4 * (from + by), p + fChildren + 4 * from, size_t(n) * 4);
  }
  // Entries [from, from + n) of one page to the start of another (children after each entry too).
  void CopyOut(const uint8_t* from, int32_t first, int32_t n, uint8_t* to, int32_t at, bool children) const {
    // The two pages must be different ones, as memcpy allows no overlap. Neither count is touched;
    // the caller sets both.
    std::memcpy(Key(to, at), Key(from, first), size_t(n) * size_t(fKeySize));
    std::memcpy(to + fRecords + 4 * at, from + fRecords + 4 * first, size_t(n) * 4);
    if (children) std::memcpy(to + fChildren + 4 * at, from + fChildren + 4 * first, size_t(n) * 4);
  }

 private:
  int16_t fKeySize, fCapacity;
  int32_t fRecords, fChildren;
};

template <typename Keys>
class Tree {
 public:
  Tree(IndexPageStore& store, const IndexShape& shape) : fStore(store), fShape(shape), fLayout(shape) {}

  int16_t Insert(const uint8_t* key, int32_t record);
  bool Remove(const uint8_t* key, int32_t record);
  bool FindEntry(const uint8_t* key, int32_t record, int32_t* stored);
  int16_t Walk(IndexBound low, IndexBound high, IndexEntryVisitor& visitor);
  void Clear(int32_t root);
  int16_t Check(int64_t* entries);

 private:
  // One inner page passed on the way down and the index of the child taken there. If that child
  // splits, the new separator goes to this same index.
  struct Step {
    int32_t page;
    int32_t child;
  };
  // Entry order: the key, then the record number without the mark.
  int CompareEntry(const uint8_t* page, int32_t i, const uint8_t* key, int32_t record) const {
    // Negative when the page's entry comes before the one given, 0 when key and record number
    // agree whatever their marks.
    const int c = Keys::Entry(fLayout.Key(page, i), key);
    return c != 0 ? c : ThreeWayOrder(fLayout.Record(page, i) & kRecordBits, record & kRecordBits);
  }
  // The number of entries of a page for which before(entry) holds (they come first).
  template <typename Before>
  int32_t Partition(const uint8_t* page, Before before) const {
    // A binary search, so before() must hold for a run at the start of the page and fail for the
    // rest. For keys 3, 5, 5, 9 and "less than 5" it returns 1; for "at most 5" it returns 3; on
    // an empty page it returns 0.
    int32_t lo = 0, hi = PageLayout::Count(page);
    while (lo < hi) {
      const int32_t mid = (lo + hi) / 2;
      if (before(page, mid)) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  }
  // The leaf and place of the first entry for which before() fails, walking past the end of a
  // leaf into the next; page -1 at the end of the tree. 0 or the error.
  template <typename Before>
  int16_t Seek(Before before, int32_t* leaf, int32_t* at);
  int16_t InsertIntoFull(std::vector<Step>& path, int32_t leaf, int32_t at, const uint8_t* key, int32_t record);
  void InsertInner(uint8_t* page, int32_t at, const uint8_t* key, int32_t record, int32_t right) const;

  // 0 when the page was had and could be a page of this tree; the error otherwise (a damaged page
  // reported to the store).
  int16_t Sound(const PinnedPage& p) {
    // The order separates two failures: a number outside the store means that the page pointing to
    // it is wrong and is reported as damage, while a page that could not be had is only unreadable
    // and is not reported.
    if (p.Outside()) return Damaged(p.Number());
    if (!p.Ok()) return kIndexPageUnreadable;
    const uint8_t* bytes = p.Bytes();
    const int32_t count = PageLayout::Count(bytes), link = PageLayout::Link(bytes);
    const bool leaf = PageLayout::IsLeaf(bytes);
    // Checked before a count or link is used, since both become offsets or page numbers. Only
    // child 0 is looked at here; the other children are tested when they are pinned in their turn.
    if ((!leaf && bytes[kPageKind] != kInnerPage) || count < 0 || count > fLayout.Capacity() ||
        (leaf ? link < -1 : link < 0) || link >= fStore.PageCount())
      return Damaged(p.Number());
    return 0;
  }
  // A page reached along the leaf chain must be a leaf.
  int16_t SoundLeaf(const PinnedPage& p) {
    if (int16_t err = Sound(p)) return err;
    return PageLayout::IsLeaf(p.Bytes()) ? 0 : Damaged(p.Number());
  }
  int16_t Damaged(int32_t page) {
    fStore.PageDamaged(page);
    return kIndexDamaged;
  }
  // Counts one more page met by a walk; false once it has met more than the tree has.
  bool MeetPage(int32_t* steps) { return ++*steps <= fStore.PageCount(); }

  IndexPageStore& fStore;
  const IndexShape& fShape;
  PageLayout fLayout;
};

// At each inner page the child index is the number of separators before the wanted place. A
// separator equal to the target therefore leads to its left child, because equal entries may end
// there. If that leaf has none, the chain leads on. With leaves 1, 3 and 5, 7 and separator 5, a
// search for 5 goes to the first leaf, finds nothing from 5 on, and gives place 0 of the second.
template <typename Keys>
template <typename Before>
int16_t Tree<Keys>::Seek(Before before, int32_t* leaf, int32_t* at) {
  int32_t page = fStore.Root();
  *leaf = -1;
  *at = 0;
  // The way down and the walk along the chain draw on one budget of PageCount() pages, so links
  // that form a ring end as damage instead of looping.
  int32_t steps = 0;
  while (page >= 0) {
    if (!MeetPage(&steps)) return Damaged(page);
    PinnedPage p(fStore, page);
    if (int16_t err = Sound(p)) return err;
    const int32_t n = Partition(p.Bytes(), before);
    if (!PageLayout::IsLeaf(p.Bytes())) {
      page = fLayout.Child(p.Bytes(), n);
      continue;
    }
    if (n < PageLayout::Count(p.Bytes())) {
      *leaf = page;
      *at = n;
      return 0;
    }
    // Past this leaf: the first entry of the next one that holds any.
    for (page = PageLayout::Link(p.Bytes()); page >= 0;) {
      if (!MeetPage(&steps)) return Damaged(page);
      PinnedPage next(fStore, page);
      if (int16_t err = SoundLeaf(next)) return err;
      // Remove leaves emptied leaves in the chain, so one without entries has to be stepped over
      // here.
      if (PageLayout::Count(next.Bytes()) > 0) {
        *leaf = page;
        *at = 0;
        return 0;
      }
      page = PageLayout::Link(next.Bytes());
    }
    // The chain ended with no entry found: 0 with leaf -1, which callers must tell apart from an
    // error.
    return 0;
  }
  return 0;
}

// The page must have room for one more entry. The child that was split stays at index `at` as the
// left half, and `right` becomes child at + 1; the count goes up last because Shift still needs
// the old one.
template <typename Keys>
void Tree<Keys>::InsertInner(uint8_t* page, int32_t at, const uint8_t* key, int32_t record, int32_t right) const {
  fLayout.Shift(page, at, 1, true);
  std::memcpy(fLayout.Key(page, at), key, size_t(fLayout.KeySize()));
  fLayout.SetRecord(page, at, record);
  fLayout.SetChild(page, at + 1, right);
  PageLayout::SetCount(page, PageLayout::Count(page) + 1);
}

// Goes down to one leaf and inserts there if it has room; otherwise the splits are left to
// InsertIntoFull. An entry already in the tree is not refused but stored once more, after its
// equals.
template <typename Keys>
int16_t Tree<Keys>::Insert(const uint8_t* key, int32_t record) {
  const int32_t root = fStore.Root();
  if (root < 0) {
    TbHandle block = nullptr;
    const int32_t page = fStore.NewPage(&block);
    if (page < 0) return kIndexNoRoom;
    PinnedPage p(fStore, page, block);
    fLayout.Init(p.Bytes(), kLeafPage);
    std::memcpy(fLayout.Key(p.Bytes(), 0), key, size_t(fLayout.KeySize()));
    fLayout.SetRecord(p.Bytes(), 0, record);
    PageLayout::SetCount(p.Bytes(), 1);
    p.Changed();
    // The root is set last, when the page already is a complete leaf.
    fStore.SetRoot(page);
    return 0;
  }
  std::vector<Step> path;
  // "At most" instead of "less than" puts the new entry behind equal ones, and in inner pages
  // leads to the right of an equal separator.
  auto after = [&](const uint8_t* page, int32_t i) { return CompareEntry(page, i, key, record) <= 0; };
  int32_t leaf = root, at = 0;
  for (int32_t steps = 0;;) {
    if (!MeetPage(&steps)) return Damaged(leaf);
    PinnedPage p(fStore, leaf);
    if (int16_t err = Sound(p)) return err;
    at = Partition(p.Bytes(), after);
    if (!PageLayout::IsLeaf(p.Bytes())) {
      // The pin ends with each turn of the loop, so the path keeps page numbers and not addresses;
      // InsertIntoFull pins the pages again.
      path.push_back(Step{leaf, at});
      leaf = fLayout.Child(p.Bytes(), at);
      continue;
    }
    const int32_t count = PageLayout::Count(p.Bytes());
    if (count == fLayout.Capacity()) break;
    fLayout.Shift(p.Bytes(), at, 1, false);
    std::memcpy(fLayout.Key(p.Bytes(), at), key, size_t(fLayout.KeySize()));
    fLayout.SetRecord(p.Bytes(), at, record);
    PageLayout::SetCount(p.Bytes(), count + 1);
    p.Changed();
    return 0;
  }
  return InsertIntoFull(path, leaf, at, key, record);
}

// Works from the leaf up: splits it, then hands one separator and the new right page to the
// parent. It ends at the first parent with room, or makes a new root when none has any.
template <typename Keys>
int16_t Tree<Keys>::InsertIntoFull(std::vector<Step>& path, int32_t leaf, int32_t at, const uint8_t* key,
                                   int32_t record) {
  // Every page the splits need, before anything moves: one per full page from the leaf up, and a
  // new root when they all are.
  int32_t needed = 1;
  // The count starts with the leaf's sibling. If the leaf's parent is full and the one above has
  // room, 2 pages are needed; if the path is a single full root, 3: a sibling for the leaf, one
  // for the root, and the new root.
  for (size_t i = path.size(); i-- > 0; ++needed) {
    PinnedPage p(fStore, path[i].page);
    if (int16_t err = Sound(p)) return err;
    if (PageLayout::Count(p.Bytes()) < fLayout.Capacity()) break;
    if (i == 0) ++needed;
  }
  // The full leaf is itself the root, so the loop above did not run: one page for its sibling and
  // one for the new root.
  if (path.empty()) ++needed;
  std::vector<int32_t> fresh;
  std::vector<TbHandle> blocks;
  for (int32_t i = 0; i < needed; ++i) {
    TbHandle block = nullptr;
    const int32_t page = fStore.NewPage(&block);
    if (page < 0) {
      // Nothing in the tree has changed yet, so giving back the pages already taken undoes the
      // attempt.
      for (int32_t f : fresh) fStore.FreePage(f);
      return kIndexNoRoom;
    }
    fresh.push_back(page);
    blocks.push_back(block);
  }
  const int32_t keySize = fLayout.KeySize();
  const int32_t capacity = fLayout.Capacity();
  // The separator is copied out because it comes from a page whose pin ends before the parent is
  // written.
  std::vector<uint8_t> upKey(static_cast<size_t>(keySize));
  int32_t upRecord = 0, right = fresh[0];
  {
    PinnedPage l(fStore, leaf);
    PinnedPage r(fStore, right, blocks[0]);
    if (!l.Ok() || !r.Ok()) return kIndexPageUnreadable;
    fLayout.Init(r.Bytes(), kLeafPage);
    // An entry after the last goes alone to the new page, so that keys added in order fill pages.
    const int32_t keep = at == capacity ? capacity : capacity / 2;
    // With a capacity of 4 and a place of 3, two entries stay and two move, and the new one goes
    // to place 1 on the right. With a place of 4, all four stay, nothing is copied and the new
    // entry starts the right page.
    fLayout.CopyOut(l.Bytes(), keep, capacity - keep, r.Bytes(), 0, false);
    PageLayout::SetCount(r.Bytes(), capacity - keep);
    PageLayout::SetCount(l.Bytes(), keep);
    // The right leaf must take over the old link before the left one is pointed at it, or the rest
    // of the chain would be lost.
    PageLayout::SetLink(r.Bytes(), PageLayout::Link(l.Bytes()));
    PageLayout::SetLink(l.Bytes(), right);
    // A place equal to `keep` means the end of the left page, except when the left page stays
    // full; the second test sends that case to the right.
    uint8_t* into = at <= keep && at < capacity ? l.Bytes() : r.Bytes();
    const int32_t place = into == l.Bytes() ? at : at - keep;
    fLayout.Shift(into, place, 1, false);
    std::memcpy(fLayout.Key(into, place), key, size_t(keySize));
    fLayout.SetRecord(into, place, record);
    PageLayout::SetCount(into, PageLayout::Count(into) + 1);
    // Read after the insertion, as the new entry may itself be the first of the right page. In a
    // leaf split the separator is a copy: the entry stays in the leaf too.
    std::memcpy(upKey.data(), fLayout.Key(r.Bytes(), 0), size_t(keySize));
    upRecord = fLayout.Record(r.Bytes(), 0);
    l.Changed();
    r.Changed();
  }
  // fresh[0] went to the leaf's sibling; the next pages are used in the order the splits go up,
  // and the last one becomes the new root if there is one.
  size_t next = 1;
  for (size_t i = path.size(); i-- > 0;) {
    PinnedPage p(fStore, path[i].page);
    if (!p.Ok()) return kIndexPageUnreadable;
    const int32_t ci = path[i].child;
    const int32_t count = PageLayout::Count(p.Bytes());
    if (count < capacity) {
      InsertInner(p.Bytes(), ci, upKey.data(), upRecord, right);
      p.Changed();
      return 0;
    }
    // Split the inner page: the separators with the new one in a work area, the middle one goes up.
    std::vector<uint8_t> keys(size_t(capacity + 1) * size_t(keySize));
    std::vector<int32_t> records(size_t(capacity + 1)), children(size_t(capacity + 2));
    // Merges the new separator in at ci, each separator with its right child. With old separators
    // A, B, C and ci 1, the result is A, new, B, C. The loop runs to s == count so that a
    // separator belonging after the last is placed as well.
    for (int32_t s = 0, d = 0; s <= count; ++s) {
      if (s == ci) {
        std::memcpy(&keys[size_t(d) * size_t(keySize)], upKey.data(), size_t(keySize));
        records[size_t(d)] = upRecord;
        children[size_t(d) + 1] = right;
        ++d;
      }
      if (s < count) {
        std::memcpy(&keys[size_t(d) * size_t(keySize)], fLayout.Key(p.Bytes(), s), size_t(keySize));
        records[size_t(d)] = fLayout.Record(p.Bytes(), s);
        children[size_t(d) + 1] = fLayout.Child(p.Bytes(), s + 1);
        ++d;
      }
    }
    children[0] = fLayout.Child(p.Bytes(), 0);
    // With a capacity of 4 there are 5 separators and 6 children: the middle is 2, so 0 and 1 stay
    // on the left, 2 goes up, and 3 and 4 go to the right. The children divide into 0 to 2 and 3
    // to 5. Unlike in a leaf, the separator that goes up is kept in neither half.
    const int32_t total = count + 1, middle = total / 2;
    const int32_t sibling = fresh[next];
    PinnedPage r(fStore, sibling, blocks[next]);
    ++next;
    if (!r.Ok()) return kIndexPageUnreadable;
    fLayout.Init(r.Bytes(), kInnerPage);
    auto fill = [&](uint8_t* page, int32_t first, int32_t n) {
      for (int32_t k = 0; k < n; ++k) {
        std::memcpy(fLayout.Key(page, k), &keys[size_t(first + k) * size_t(keySize)], size_t(keySize));
        fLayout.SetRecord(page, k, records[size_t(first + k)]);
        fLayout.SetChild(page, k + 1, children[size_t(first + k) + 1]);
      }
      PageLayout::SetCount(page, n);
    };
    fill(p.Bytes(), 0, middle);
    fLayout.SetChild(p.Bytes(), 0, children[0]);
    fill(r.Bytes(), middle + 1, total - middle - 1);
    // The right child of the separator that goes up becomes the first child of the right half.
    fLayout.SetChild(r.Bytes(), 0, children[size_t(middle) + 1]);
    std::memcpy(upKey.data(), &keys[size_t(middle) * size_t(keySize)], size_t(keySize));
    upRecord = records[size_t(middle)];
    // The next turn inserts this page into the parent, as the right neighbour of the page just
    // split.
    right = sibling;
    p.Changed();
    r.Changed();
  }
  // The root split: a new root over the two halves.
  const int32_t page = fresh[next];
  PinnedPage root(fStore, page, blocks[next]);
  if (!root.Ok()) return kIndexPageUnreadable;
  fLayout.Init(root.Bytes(), kInnerPage);
  // Root() still gives the old root here, which is now the left half; it must be read before
  // SetRoot below.
  fLayout.SetChild(root.Bytes(), 0, fStore.Root());
  InsertInner(root.Bytes(), 0, upKey.data(), upRecord, right);
  root.Changed();
  fStore.SetRoot(page);
  return 0;
}

// Returns false both when the entry isn't there and when a page can't be used. Pages are not
// merged or freed: an emptied leaf stays in the chain, and the separators above stay as they are,
// since they still divide the entries on either side.
template <typename Keys>
bool Tree<Keys>::Remove(const uint8_t* key, int32_t record) {
  int32_t page = 0, at = 0;
  auto before = [&](const uint8_t* p, int32_t i) { return CompareEntry(p, i, key, record) < 0; };
  if (Seek(before, &page, &at) != 0) return false;
  // Equal entries follow each other; the one with the same mark is removed.
  for (int32_t steps = 0; page >= 0;) {
    if (!MeetPage(&steps)) {
      Damaged(page);
      return false;
    }
    PinnedPage p(fStore, page);
    if (SoundLeaf(p) != 0) return false;
    const int32_t count = PageLayout::Count(p.Bytes());
    for (; at < count; ++at) {
      if (CompareEntry(p.Bytes(), at, key, record) != 0) return false;
      // The comparison ignores the mark, so 5 and 0x80000005 under one key are both equal to the
      // target; this test picks the one stored with exactly the bits given. The run may go on in
      // the next leaf, hence the outer loop.
      if (fLayout.Record(p.Bytes(), at) != record) continue;
      fLayout.Shift(p.Bytes(), at + 1, -1, false);
      PageLayout::SetCount(p.Bytes(), count - 1);
      p.Changed();
      return true;
    }
    page = PageLayout::Link(p.Bytes());
    at = 0;
  }
  return false;
}

// Seek gives the first entry not before the target, so a single comparison there decides. The
// stored number keeps its mark, through which the caller learns which form is in the tree; on
// false, *stored is not written.
template <typename Keys>
bool Tree<Keys>::FindEntry(const uint8_t* key, int32_t record, int32_t* stored) {
  int32_t page = 0, at = 0;
  auto before = [&](const uint8_t* p, int32_t i) { return CompareEntry(p, i, key, record) < 0; };
  if (Seek(before, &page, &at) != 0 || page < 0) return false;
  PinnedPage p(fStore, page);
  if (SoundLeaf(p) != 0 || CompareEntry(p.Bytes(), at, key, record) != 0) return false;
  *stored = fLayout.Record(p.Bytes(), at);
  return true;
}

// A missing low key starts at the leftmost entry, a missing high key runs to the end. An exclusive
// low bound skips the entries equal to it under Bound by seeking past them.
template <typename Keys>
int16_t Tree<Keys>::Walk(IndexBound low, IndexBound high, IndexEntryVisitor& visitor) {
  int32_t page = 0, at = 0;
  int16_t err;
  if (!low.key) {
    err = Seek([](const uint8_t*, int32_t) { return false; }, &page, &at);
  } else if (low.exclusive) {
    err = Seek([&](const uint8_t* p, int32_t i) { return Keys::Bound(fLayout.Key(p, i), low.key) <= 0; }, &page, &at);
  } else {
    err = Seek([&](const uint8_t* p, int32_t i) { return Keys::Bound(fLayout.Key(p, i), low.key) < 0; }, &page, &at);
  }
  if (err != 0) return err;
  // Compared with the result of Bound: an exclusive end stops at 0, the first equal key, an
  // inclusive one at 1, the first greater key.
  const int limit = high.exclusive ? 0 : 1;
  for (int32_t steps = 0; page >= 0;) {
    if (!MeetPage(&steps)) return Damaged(page);
    PinnedPage p(fStore, page);
    if (int16_t err = SoundLeaf(p)) return err;
    const uint8_t* bytes = p.Bytes();
    // Read once for the page, so a visitor must not insert into or remove from the tree while the
    // walk runs.
    const int32_t count = PageLayout::Count(bytes);
    for (; at < count; ++at) {
      const uint8_t* k = fLayout.Key(bytes, at);
      if (high.key && Keys::Bound(k, high.key) >= limit) return 0;
      // The key points into the pinned page, so a visitor that wants it later has to copy it. A
      // visitor that ends the walk also gives 0, not an error.
      if (!visitor.Visit(k, fLayout.Record(bytes, at))) return 0;
    }
    page = PageLayout::Link(bytes);
    at = 0;
  }
  return 0;
}

// Each page is freed once, the children of a damaged page left alone: a damaged tree is cleared in
// time proportional to its pages.
template <typename Keys>
void Tree<Keys>::Clear(int32_t root) {
  std::vector<uint8_t> met(static_cast<size_t>(fStore.PageCount() > 0 ? fStore.PageCount() : 0), 0);
  std::vector<int32_t> pending;
  if (root >= 0) pending.push_back(root);
  while (!pending.empty()) {
    const int32_t page = pending.back();
    pending.pop_back();
    // Passes over numbers outside the store and pages already met, so a page named by two parents
    // is not freed twice.
    if (page < 0 || size_t(page) >= met.size() || met[size_t(page)]) continue;
    met[size_t(page)] = 1;
    {
      // The children are listed while the page is still pinned; the inner block ends the pin
      // before FreePage is called.
      PinnedPage p(fStore, page);
      if (Sound(p) == 0 && !PageLayout::IsLeaf(p.Bytes()))
        for (int32_t i = 0; i <= PageLayout::Count(p.Bytes()); ++i) pending.push_back(fLayout.Child(p.Bytes(), i));
    }
    fStore.FreePage(page);
  }
}

// Depth first from the root, left to right: each page met once, the leaves listed in that order,
// then the leaf chain followed against that list and the entries compared along it.
template <typename Keys>
int16_t Tree<Keys>::Check(int64_t* entries) {
  *entries = 0;
  const int32_t root = fStore.Root();
  if (root < 0) return 0;
  std::vector<uint8_t> met(static_cast<size_t>(fStore.PageCount() > 0 ? fStore.PageCount() : 0), 0);
  struct Pending {
    int32_t page;
    int32_t depth;
  };
  std::vector<Pending> pending{{root, 0}};
  std::vector<int32_t> leaves;
  int32_t leafDepth = -1;
  while (!pending.empty()) {
    const Pending next = pending.back();
    pending.pop_back();
    // A second way to the same page means that two parents share it or that the pages form a ring.
    if (next.page < 0 || size_t(next.page) >= met.size() || met[size_t(next.page)]) return Damaged(next.page);
    met[size_t(next.page)] = 1;
    PinnedPage p(fStore, next.page);
    if (int16_t err = Sound(p)) return err;
    const uint8_t* bytes = p.Bytes();
    const int32_t count = PageLayout::Count(bytes);
    if (PageLayout::IsLeaf(bytes)) {
      // The first leaf met sets the depth that the others must have.
      if (leafDepth >= 0 && leafDepth != next.depth) return Damaged(next.page);
      leafDepth = next.depth;
      leaves.push_back(next.page);
      *entries += count;
      continue;
    }
    for (int32_t i = 1; i < count; ++i)
      if (CompareEntry(bytes, i - 1, fLayout.Key(bytes, i), fLayout.Record(bytes, i)) > 0) return Damaged(next.page);
    // Pushed from right to left, so the stack gives back child 0 first and `leaves` comes out in
    // key order.
    for (int32_t i = count; i >= 0; --i) pending.push_back(Pending{fLayout.Child(bytes, i), next.depth + 1});
  }
  std::vector<uint8_t> last;
  int32_t lastRecord = 0;
  for (size_t i = 0; i < leaves.size(); ++i) {
    PinnedPage p(fStore, leaves[i]);
    if (int16_t err = Sound(p)) return err;
    const uint8_t* bytes = p.Bytes();
    const int32_t link = PageLayout::Link(bytes);
    // Each leaf must name the one after it in the list, and the last must hold -1. For leaves 4,
    // 9, 2 the links have to be 9, 2, -1.
    if (link != (i + 1 < leaves.size() ? leaves[i + 1] : -1)) return Damaged(leaves[i]);
    for (int32_t e = 0; e < PageLayout::Count(bytes); ++e) {
      // The entry before is held as a copy because it may lie in a leaf no longer pinned. Equal
      // neighbours are accepted, as Insert allows them.
      if (!last.empty() && CompareEntry(bytes, e, last.data(), lastRecord) < 0) return Damaged(leaves[i]);
      last.assign(fLayout.Key(bytes, e), fLayout.Key(bytes, e) + fLayout.KeySize());
      lastRecord = fLayout.Record(bytes, e);
    }
  }
  return 0;
}

// Runs `work` on the tree of the shape's key type.
template <typename Work>
auto WithTree(IndexPageStore& store, const IndexShape& shape, Work work) {
  // The type chosen here decides how many bytes of a key are read, while keys are moved by
  // keySize, so the shape's keySize must be at least the size of that type. Types not listed are
  // read as 16-bit integers.
  switch (shape.keyType) {
    case kFieldAlpha: { Tree<AlphaKeys> t(store, shape); return work(t); }
    case kFieldReal: { Tree<PlainKeys<double>> t(store, shape); return work(t); }
    case kFieldLong8: { Tree<PlainKeys<int64_t>> t(store, shape); return work(t); }
    case kFieldDate: case kFieldLong: case kFieldTime: { Tree<PlainKeys<int32_t>> t(store, shape); return work(t); }
    default: { Tree<PlainKeys<int16_t>> t(store, shape); return work(t); }
  }
}

// Stops at the first entry and keeps its record.
class FirstEntry : public IndexEntryVisitor {
 public:
  bool Visit(const uint8_t*, int32_t record) override {
    fRecord = record;
    return false;
  }
  // Stays -1 if nothing is visited.
  int32_t fRecord = -1;
};

}  // namespace

int16_t IndexTreeInsert(IndexPageStore& store, const IndexShape& shape, const uint8_t* key, int32_t record) {
  return WithTree(store, shape, [&](auto& t) { return t.Insert(key, record); });
}

bool IndexTreeRemove(IndexPageStore& store, const IndexShape& shape, const uint8_t* key, int32_t record) {
  return WithTree(store, shape, [&](auto& t) { return t.Remove(key, record); });
}

// Both bounds are the key itself, so this finds the first entry that Bound finds equal to it. -1
// stands for no match and for a failed walk alike; a record stored with its mark comes back with
// it and is negative too.
int32_t IndexTreeFindFirst(IndexPageStore& store, const IndexShape& shape, const uint8_t* key) {
  FirstEntry first;
  IndexTreeWalk(store, shape, IndexBound{key, false}, IndexBound{key, false}, first);
  return first.fRecord;
}

bool IndexTreeFindEntry(IndexPageStore& store, const IndexShape& shape, const uint8_t* key, int32_t record,
                        int32_t* stored) {
  return WithTree(store, shape, [&](auto& t) { return t.FindEntry(key, record, stored); });
}

int16_t IndexTreeWalk(IndexPageStore& store, const IndexShape& shape, IndexBound low, IndexBound high,
                      IndexEntryVisitor& visitor) {
  return WithTree(store, shape, [&](auto& t) { return t.Walk(low, high, visitor); });
}

// The entries must already be in the order of CompareIndexEntries; they are laid down as they
// come. On an error the filler's destructor gives the pages back.
int16_t IndexTreeBuild(IndexPageStore& store, const IndexShape& shape, const uint8_t* keys, const int32_t* records,
                       int32_t count) {
  IndexTreeFiller filler(store, shape);
  for (int32_t i = 0; i < count; ++i)
    if (int16_t err = filler.Add(keys + size_t(i) * size_t(shape.keySize), records[i])) return err;
  return filler.Finish();
}

IndexTreeFiller::IndexTreeFiller(IndexPageStore& store, const IndexShape& shape) : fStore(store), fShape(shape) {}

// The open leaf has to be unlocked before its page is freed. Without a successful Finish the root
// was never set to these pages, so all of them go back.
IndexTreeFiller::~IndexTreeFiller() {
  if (fLeaf) CacheUnlockHandle(fLeaf);
  fLeaf = nullptr;
  if (!fFinished) Abandon();
}

void IndexTreeFiller::Abandon() {
  for (int32_t page : fPages) fStore.FreePage(page);
  fPages.clear();
}

// The next leaf, linked from the one before, which is finished and released.
int16_t IndexTreeFiller::StartLeaf() {
  const PageLayout layout(fShape);
  TbHandle block = nullptr;
  const int32_t page = fStore.NewPage(&block);
  if (page < 0 || !block) return kIndexNoRoom;
  // Listed before anything else can fail, so that Abandon also frees a page that could not be
  // locked.
  fPages.push_back(page);
  uint8_t* bytes = reinterpret_cast<uint8_t*>(CacheLockHandle(block));
  if (!bytes) {
    CacheUnlockHandle(block);
    return kIndexPageUnreadable;
  }
  layout.Init(bytes, kLeafPage);
  // The link can be set only now that the next page has a number. The last leaf keeps the -1 from
  // Init and so ends the chain.
  if (fLeaf) {
    PageLayout::SetLink(reinterpret_cast<uint8_t*>(*fLeaf), page);
    CacheUnlockHandle(fLeaf);
    fStore.PageChanged(fLeafPage, fLeaf);
  }
  fLeaf = block;
  fLeafPage = page;
  fInLeaf = 0;
  fStore.Settle();
  return 0;
}

// Fills each leaf completely before the next is begun: 10 entries at a capacity of 4 give leaves
// of 4, 4 and 2. Nothing here compares a key with the one before.
int16_t IndexTreeFiller::Add(const uint8_t* key, int32_t record) {
  // After a failure only the first call reports the actual error; later ones get kIndexNoRoom.
  if (fFailed || fFinished) return kIndexNoRoom;
  const PageLayout layout(fShape);
  if (!fLeaf || fInLeaf >= layout.Capacity()) {
    if (int16_t err = StartLeaf()) {
      fFailed = true;
      return err;
    }
  }
  // The address may be taken from the handle directly because the leaf stays locked from StartLeaf
  // until the next leaf or Finish.
  uint8_t* bytes = reinterpret_cast<uint8_t*>(*fLeaf);
  std::memcpy(layout.Key(bytes, fInLeaf), key, size_t(layout.KeySize()));
  layout.SetRecord(bytes, fInLeaf, record);
  // A leaf's first entry is kept for Finish, which separates by it. The key's position is stored
  // as an offset, since fKeys may move as it grows.
  if (fInLeaf == 0) {
    fLevel.push_back(Made{fLeafPage, record, fKeys.size()});
    fKeys.insert(fKeys.end(), key, key + layout.KeySize());
  }
  PageLayout::SetCount(bytes, ++fInLeaf);
  return 0;
}

// One level at a time above the leaves: its pages, each with the first entry of its first child,
// which the level above separates by.
int16_t IndexTreeFiller::Finish() {
  if (fFailed || fFinished) return kIndexNoRoom;
  const PageLayout layout(fShape);
  // An inner page with n separators has n + 1 children, so a full one takes one child more than
  // the capacity.
  const size_t keySize = size_t(layout.KeySize()), fanOut = size_t(layout.Capacity()) + 1;
  if (fLeaf) {
    CacheUnlockHandle(fLeaf);
    fStore.PageChanged(fLeafPage, fLeaf);
    fLeaf = nullptr;
    fStore.Settle();
  }
  // At a capacity of 4 the fan-out is 5: 11 leaves give inner pages with 5, 5 and 1 children, then
  // a single page over those 3. The page with one child has a count of 0, which Sound accepts.
  while (fLevel.size() > 1) {
    std::vector<Made> above;
    std::vector<uint8_t> aboveKeys;
    for (size_t first = 0; first < fLevel.size(); first += fanOut) {
      const size_t n = fLevel.size() - first < fanOut ? fLevel.size() - first : fanOut;
      TbHandle block = nullptr;
      const int32_t page = fStore.NewPage(&block);
      if (page < 0 || !block) {
        fFailed = true;
        return kIndexNoRoom;
      }
      fPages.push_back(page);
      uint8_t* bytes = reinterpret_cast<uint8_t*>(CacheLockHandle(block));
      if (!bytes) {
        CacheUnlockHandle(block);
        fFailed = true;
        return kIndexPageUnreadable;
      }
      layout.Init(bytes, kInnerPage);
      layout.SetChild(bytes, 0, fLevel[first].page);
      // Starts at 1: child 0 needs no separator here, and its first entry is passed to the level
      // above instead.
      for (size_t i = 1; i < n; ++i) {
        const Made& child = fLevel[first + i];
        std::memcpy(layout.Key(bytes, int32_t(i - 1)), fKeys.data() + child.key, keySize);
        layout.SetRecord(bytes, int32_t(i - 1), child.record);
        layout.SetChild(bytes, int32_t(i), child.page);
      }
      PageLayout::SetCount(bytes, int32_t(n - 1));
      CacheUnlockHandle(block);
      fStore.PageChanged(page, block);
      fStore.Settle();
      above.push_back(Made{page, fLevel[first].record, aboveKeys.size()});
      aboveKeys.insert(aboveKeys.end(), fKeys.begin() + long(fLevel[first].key),
                       fKeys.begin() + long(fLevel[first].key + keySize));
    }
    fLevel.swap(above);
    fKeys.swap(aboveKeys);
  }
  // Only here does the store learn of the new tree. With no entries added, the root is left as it
  // was and Finish still succeeds.
  if (!fLevel.empty()) fStore.SetRoot(fLevel[0].page);
  fFinished = true;
  return 0;
}

namespace {

// Takes packed entries: the key, then the 4-byte record number directly behind it. The order must
// stay the same as that of Tree::CompareEntry, or a tree filled from sorted entries could not be
// searched.
template <typename Keys>
int CompareEntries(int32_t keySize, const uint8_t* a, const uint8_t* b) {
  const int c = Keys::Entry(a, b);
  return c != 0 ? c
                : ThreeWayOrder(LoadValue<int32_t>(a + keySize) & kRecordBits, LoadValue<int32_t>(b + keySize) & kRecordBits);
}

template <typename Work>
auto WithKeys(uint8_t keyType, Work work) {
  switch (keyType) {
    case kFieldAlpha: return work(AlphaKeys{});
    case kFieldReal: return work(PlainKeys<double>{});
    case kFieldLong8: return work(PlainKeys<int64_t>{});
    case kFieldDate: case kFieldLong: case kFieldTime: return work(PlainKeys<int32_t>{});
    default: return work(PlainKeys<int16_t>{});
  }
}

}  // namespace

int CompareIndexEntries(const IndexShape& shape, const uint8_t* a, const uint8_t* b) {
  return WithKeys(shape.keyType, [&](auto keys) { return CompareEntries<decltype(keys)>(shape.keySize, a, b); });
}

// Each entry takes keySize + 4 bytes, so with 8-byte keys entry 3 starts at byte 36. Indexes are
// sorted in place of the entries, whose size is known only at run time. Entries that differ only
// in the mark may end up in either order.
void SortIndexEntries(const IndexShape& shape, uint8_t* entries, int32_t count) {
  if (count < 2) return;
  const size_t entrySize = size_t(shape.keySize) + 4;
  std::vector<int32_t> order(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) order[size_t(i)] = i;
  WithKeys(shape.keyType, [&](auto keys) {
    using Keys = decltype(keys);
    std::sort(order.begin(), order.end(), [&](int32_t x, int32_t y) {
      return CompareEntries<Keys>(shape.keySize, entries + size_t(x) * entrySize, entries + size_t(y) * entrySize) < 0;
    });
    return 0;
  });
  // The entries are gathered in a second buffer, since writing them straight into place would
  // overwrite some not yet moved; this takes as much memory again as the input.
  std::vector<uint8_t> sorted(size_t(count) * entrySize);
  for (int32_t i = 0; i < count; ++i)
    std::memcpy(sorted.data() + size_t(i) * entrySize, entries + size_t(order[size_t(i)]) * entrySize, entrySize);
  std::memcpy(entries, sorted.data(), sorted.size());
}

// On an error, *entries holds only what was counted up to then; an empty tree gives 0 entries and
// no error.
int16_t IndexTreeCheck(IndexPageStore& store, const IndexShape& shape, int64_t* entries) {
  return WithTree(store, shape, [&](auto& t) { return t.Check(entries); });
}

void IndexTreeClear(IndexPageStore& store, const IndexShape& shape) {
  WithTree(store, shape, [&](auto& t) {
    t.Clear(store.Root());
    return 0;
  });
  // Clear frees the pages but leaves the root number alone. Without this the store would still
  // name a freed page as its root; with -1 the next insertion starts a new tree.
  store.SetRoot(-1);
}
