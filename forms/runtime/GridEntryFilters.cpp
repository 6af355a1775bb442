/*
 * Lends the entry filters of data entry to the grids through a table of plain functions. A grid
 * holds its filter as an untyped pointer: CompileForGrid allocates it, the other functions cast it
 * back to work on keys and text, and DisposeGridFilter frees it.
 */
#include "forms/runtime/GridEntryFilters.h"

#include "forms/runtime/EntryFilter.h"

namespace {

const CompiledFilter* Compiled(const void* filter) { return static_cast<const CompiledFilter*>(filter); }

void* CompileForGrid(const std::string& text, std::string* mask) {
  mask->clear();
  auto* filter = new CompiledFilter(CompileEntryFilter(text, mask));
  // A filter that compiles to nothing is given back as null, with an empty mask.
  if (!filter->IsEmpty()) return filter;
  delete filter;
  mask->clear();
  return nullptr;
}

void DisposeGridFilter(void* filter) { delete static_cast<CompiledFilter*>(filter); }

bool GridFilterHasMask(const void* filter) { return filter && Compiled(filter)->HasTemplate(); }

int16_t GridFilterKey(const void* filter, uint8_t character, std::string* text, int32_t* caret, int32_t selection) {
  // With no filter the key counts as taken, and text and caret stay as they are.
  if (!filter) return kGridFilterKeyTaken;
  switch (Compiled(filter)->Key(character, *text, *caret, selection)) {
    case kFilterKeyTaken: return kGridFilterKeyTaken;
    case kFilterKeyFilled: return kGridFilterKeyFilled;
    default: return kGridFilterKeyRefused;
  }
}

void ShowThroughGridFilter(const void* filter, const std::string& value, std::string* shown, int32_t* caret) {
  *caret = int32_t(value.size());
  *shown = ShowValueThroughFilter(value, Compiled(filter), caret);
}

void UnfilterGridText(const void* filter, const std::string& shown, std::string* value) {
  UnfilterText(shown, value, Compiled(filter));
}

}  // namespace

GridFilterServices GridEntryFilterServices() {
  return {
      .compileFilter = CompileForGrid,
      .disposeFilter = DisposeGridFilter,
      .hasMask = GridFilterHasMask,
      .filterKey = GridFilterKey,
      .showThroughFilter = ShowThroughGridFilter,
      .unfilterText = UnfilterGridText,
  };
}
