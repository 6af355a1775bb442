/*
 * Answers a form read from a store of decoded forms when it can, and otherwise decodes the bytes
 * and keeps a copy. The store is keyed by form number and table and emptied when the change stamps
 * differ. The caller gets its own copy of the records and the store keeps another, so neither sees
 * changes made to the other. Failing to copy costs only speed, since the form is then decoded
 * again.
 */
#include "forms/runtime/KeptForms.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "forms/runtime/FormResources.h"
#include "forms/runtime/FormsRuntimeState.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/streams/PseudoResChanges.h"

namespace {

constexpr size_t kMostForms = 64;
constexpr size_t kMostBytes = size_t(4) << 20;  // of stored forms; the decoded ones take a few times more

using RecordPairs = std::vector<std::pair<const RuntimeObjectRecord*, RuntimeObjectRecord*>>;

// Copies the fields of each record and, by recursion, its members, noting every original with its
// copy. The copied links still point at the originals until CopyPages mends them, so a chain is
// not ready for use after this alone.
bool CopyChain(const ObjectChain& from, ObjectChain& to, RecordPairs& pairs) {
  to.reserve(from.size());
  for (const auto& record : from) {
    std::unique_ptr<RuntimeObjectRecord> copy(new (std::nothrow) RuntimeObjectRecord(static_cast<const RuntimeObjectFields&>(*record)));
    if (!copy) return false;
    copy->runtime = nullptr;
    if (!CopyChain(record->members, copy->members, pairs)) return false;
    pairs.emplace_back(record.get(), copy.get());
    to.push_back(std::move(copy));
  }
  return true;
}

RuntimeObjectRecord* CopyOf(const RecordPairs& pairs, const RuntimeObjectRecord* original) {
  if (!original) return nullptr;
  const auto at = std::lower_bound(pairs.begin(), pairs.end(), original,
                                   [](const auto& pair, const RuntimeObjectRecord* r) { return pair.first < r; });
  return at != pairs.end() && at->first == original ? at->second : nullptr;
}

bool SameBytes(const std::vector<uint8_t>& image, const uint8_t* data, int64_t size) {
  return image.size() == size_t(size) && (size == 0 || std::memcmp(image.data(), data, size_t(size)) == 0);
}

void DropKeptForms(KeptForms& kept) {
  kept.forms.clear();
  kept.bytes = 0;
}

// The pages copied, their records' links mended to point to the copies.
bool CopyPages(const std::vector<ObjectChain>& from, std::vector<ObjectChain>& to) {
  to.clear();
  to.resize(from.size());
  RecordPairs pairs;
  for (size_t p = 0; p < from.size(); ++p)
    if (!CopyChain(from[p], to[p], pairs)) return false;
  // The binary search in CopyOf needs the pairs in order of the original's address. Links are
  // mended only after all pages are copied, so one may lead to another page; a link to a record
  // outside the pages becomes null.
  std::sort(pairs.begin(), pairs.end());
  for (const auto& [original, made] : pairs) {
    made->next = CopyOf(pairs, original->next);
    made->areaHead = CopyOf(pairs, original->areaHead);
    made->linkedArea = CopyOf(pairs, original->linkedArea);
  }
  return true;
}

std::unique_ptr<FormRecord> CopyForm(const FormFields& head, const std::vector<ObjectChain>& pages) {
  auto copy = NewFormRecord();
  if (!copy) return nullptr;
  static_cast<FormFields&>(*copy) = head;
  if (!CopyPages(pages, copy->pages)) return nullptr;
  return copy;
}

}  // namespace

int16_t ReadKeptFormResource(int16_t number, const uint8_t* data, int64_t size, int16_t table,
                             std::unique_ptr<FormRecord>* form) {
  KeptForms& kept = CurrentFormsRuntimeState().keptForms;
  // Any change in the open files or the descriptors may change what a form decodes to.
  if (kept.resourceStamp != PseudoResourceChangeStamp() || kept.descriptorChanges != DescriptorChangeCount()) {
    DropKeptForms(kept);
    kept.resourceStamp = PseudoResourceChangeStamp();
    kept.descriptorChanges = DescriptorChangeCount();
  }
  const std::pair<int16_t, int16_t> key{number, table};
  const auto found = kept.forms.find(key);
  if (found != kept.forms.end() && data && SameBytes(found->second.image, data, size)) {
    *form = CopyForm(found->second.head, found->second.pages);
    if (*form) return 0;
  }
  const int16_t err = ReadFormResource(data, size, table, form);
  if (err != 0 || !*form || !data) return err;
  if (found != kept.forms.end()) {
    kept.bytes -= found->second.image.size();
    kept.forms.erase(found);
  }
  // A full store is emptied whole instead of dropping its oldest form: with 64 forms kept, the
  // next new one clears them and becomes the only entry.
  if (kept.forms.size() >= kMostForms || kept.bytes + size_t(size) > kMostBytes) DropKeptForms(kept);
  KeptForm entry;
  entry.head = **form;
  // The form was read well even if it can't be kept, so the answer is still 0.
  if (!CopyPages((*form)->pages, entry.pages)) return 0;
  entry.image.assign(data, data + size);
  kept.bytes += entry.image.size();
  kept.forms.emplace(key, std::move(entry));
  return 0;
}
