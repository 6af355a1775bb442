// The global search's forms phase: each table's forms, then those of its subtables, each form's
// objects read from its chunk file and compared by their kind.
#include <algorithm>
#include <cstring>

#include "design/formobjects/ObjectStream.h"
#include "design/methods/CommentRecord.h"
#include "design/methods/FormSearchServices.h"
#include "design/methods/GlobalSearch.h"
#include "design/methods/MethodEditorState.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/FormSearchChunks.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/IFFChunkStreams.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/InterprocessPrefix.h"

namespace {

constexpr TbTypeCode kLayoutGroup = TbFourCC("LAYO");
constexpr TbTypeCode kPageChunk = TbFourCC("PAGE");
constexpr TbTypeCode kHelpTextType = TbFourCC("HEQ9");
constexpr int32_t kNoObjectError = -2;  // an object stream's error that counts as none
// A form with more bytes than this is left without object matches; the limit also keeps the size
// well within the int32_t that TbNewHandle takes.
constexpr int32_t kMostFormBytes = 16 * 1024 * 1024;
constexpr size_t kLongestShownText = 63;

std::vector<SearchedForm> NoForms(TbHandle) { return {}; }
std::vector<uint8_t> NoForm(int16_t) { return {}; }
bool NoEditor(int16_t, int16_t, const std::string&, int16_t) { return false; }

// Text past 255 bytes is cut, since the length has to fit the first byte. The buffer is handed
// back so that the call can stand inside a call of MatchName.
unsigned char* ToPascal(const std::string& text, unsigned char (&out)[256]) {
  out[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(out + 1, text.data(), out[0]);
  return out;
}

// The 'FORM' entry of the walk: a form's 'LAYO' group handed to the run where it lies in the form's
// bytes, which the walk reads from memory.
int32_t SearchFormGroup(IFFContext* context) {
  // The walk hands its client only the context, so the run is found through the editor's state,
  // where ReadFormObjects put it. Returning 0 for another kind of group lets the walk go on.
  GlobalSearchRun* run = TheMethodEditorState().formSearch;
  if (!run || context->subtype != int32_t(kLayoutGroup)) return 0;
  IFFContext inner;
  if (int32_t r = IFFOpenReadGroup(context, &inner)) return r;
  const ChunkStream* stream = inner.stream;
  const int32_t size = inner.bound - inner.position;
  // The group is read straight from the handle's memory, so its place is tested first. The sum is
  // made in 64 bits because a position and a size that each fit 32 bits could overflow together
  // and pass the test.
  const bool held = stream && stream->handle && *stream->handle && inner.position >= 0 && size >= 0 &&
                    int64_t(inner.position) + size <= stream->end;
  const int32_t r =
      held ? run->ReadFormGroup(reinterpret_cast<const uint8_t*>(*stream->handle) + stream->base + inner.position,
                                size, inner.swap != 0)
           : int32_t(kIFFDamaged);
  // Reached for a damaged group as well as a good one, so a group that was opened is closed again.
  IFFCloseReadGroup(&inner);
  return r == kNoObjectError ? 0 : r;
}

int32_t SkipCat(IFFContext*) { return 0; }

const IFFClient kFormSearchClient{FormSearchListChunk, FormSearchPropChunk, SearchFormGroup, SkipCat};

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

}  // namespace

// With these defaults a table has no forms, so the phase passes over the tables and adds nothing,
// and asking to open a form answers false.
template <>
const FormSearchServices ServiceHook<FormSearchServices>::kStandard = {
    .descriptorForms = NoForms, .chunkedForm = NoForm, .openFormAt = NoEditor};

// One form of the table is searched at each call, then the subtables' forms together in one more:
// a table with three forms takes four steps. Only the two positions are kept between steps.
void GlobalSearchRun::FormStep() {
  if (!fSettings.forms || fPosition >= DescriptorTableCount()) return Next();
  const int16_t table = int16_t(fPosition + 1);
  TbHandle d = TableDescriptor(table);
  unsigned char name[256];
  StructureTableName(table, name);
  const std::string tableName = "[" + Text(name) + "]";
  const FormSearchServices& forms = Installed<FormSearchServices>();
  // The list is asked for anew at each step and fFormPosition is an index in it. A table without a
  // descriptor gives an empty list and is passed over in one step.
  const std::vector<SearchedForm> list = d ? forms.descriptorForms(d) : std::vector<SearchedForm>{};
  if (fFormPosition < list.size()) {
    // The position moves on before the search. The reference points into the local list, which
    // lives until the step returns.
    const SearchedForm& form = list[fFormPosition++];
    SearchForm(table, form, tableName + form.name);
    return;
  }
  // Then, in one step, the forms of its subtable fields.
  for (int16_t f = 1; d && f <= DescriptorFieldCount(d); ++f) {
    if (FieldType(d, f) != kFieldSubtable) continue;
    TbHandle sub = DescriptorSubtable(d, f);
    if (!sub) continue;
    unsigned char field[32];
    DescriptorFieldName(d, f, field);
    // A subtable's form is shown as "[Table]Field/Form" but is recorded under the parent table's
    // number, which is the one the results window passes on when it opens the form.
    for (const SearchedForm& form : forms.descriptorForms(sub))
      SearchForm(table, form, tableName + Text(field) + "/" + form.name);
  }
  ++fPosition;
  // Set back to 0 so that the next table starts at its first form.
  fFormPosition = 0;
}

// What matches inside the form is gathered first, because the form is a single result that takes
// those matches as its children. Its own name is compared only when nothing inside matched, so a
// form is never listed twice.
void GlobalSearchRun::SearchForm(int16_t table, const SearchedForm& form, const std::string& composedName) {
  if (form.inTrash || form.number == 0) return;
  std::vector<SearchResult> inside;
  ReadFormObjects(form.number, &inside);
  if (form.method > 0) {
    // Searched also when the methods are left out.
    if (const int32_t line = fMatcher.SearchInMethod(form.method))
      inside.push_back(SearchResult{kResultMethod, composedName, form.method, 0, line, {}});
    // A comment's result holds 3 as its reference when it belongs to a method, with the method's
    // number in the data; the results window tests for the 3 to open that method.
    if (fSettings.comments && fMatcher.SearchInComment(kCommentMethod, form.method))
      inside.push_back(SearchResult{kResultComment, composedName, 3, form.method, 0, {}});
  }
  if (fSettings.comments && fMatcher.SearchInComment(kCommentForm, form.number))
    inside.push_back(SearchResult{kResultComment, composedName, 2, form.number, 0, {}});
  unsigned char name[256];
  if (!inside.empty()) {
    fResults.push_back(SearchResult{kResultForm, composedName, form.number, table, 0, std::move(inside)});
  } else if (fMatcher.MatchName(ToPascal(form.name, name))) {
    fResults.push_back(SearchResult{kResultForm, composedName, form.number, table, 0, {}});
  }
}

// Puts the form's bytes in a handle, makes a chunk stream on it and walks that. The matches come
// back through fFormResults, filled by SearchObject deep inside the walk.
void GlobalSearchRun::ReadFormObjects(int16_t form, std::vector<SearchResult>* out) {
  const std::vector<uint8_t> bytes = Installed<FormSearchServices>().chunkedForm(form);
  if (bytes.empty() || bytes.size() > size_t(kMostFormBytes)) return;
  TbHandle h = TbNewHandle(int32_t(bytes.size()));
  if (!h) return;
  std::memcpy(*h, bytes.data(), bytes.size());
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  if (stream) {
    GlobalSearchRun*& reading = TheMethodEditorState().formSearch;
    // The run that was reading before is kept and put back, so a walk started within another
    // leaves the outer one its own run.
    GlobalSearchRun* outer = reading;
    reading = this;
    fFormBeingRead = form;
    fFormResults = out;
    // The walk's error is not passed on: matches found before a damaged chunk stay in the results.
    IFFWalkChunks(stream, &kFormSearchClient);
    // The vector belongs to the caller, so the pointer must not outlast the walk. While it is
    // null, SearchObject and SearchObjectMethod return at once.
    fFormResults = nullptr;
    reading = outer;
    FreeChunkStream(stream);
  }
  TbDisposeHandle(h);
}

// Objects gather in a chain from first to last until a 'PAGE' chunk gives their page; then the
// chain is searched and freed and the next one starts empty.
int32_t GlobalSearchRun::ReadFormGroup(const uint8_t* chunks, int32_t size, bool swap) {
  ChunkCursor cursor(chunks, size, swap);
  ObjectLoadContext context;
  context.swap = swap;
  context.cursor = &cursor;
  LayoutObject* first = nullptr;
  LayoutObject* last = nullptr;
  int16_t page = 0;
  auto searchPage = [&] {
    for (const LayoutObject* o = first; o; o = o->next) SearchObject(*o, page);
    DeleteChain(first);
    // Both ends are cleared together, as the next chunk read is given them and would otherwise
    // join objects already freed.
    first = last = nullptr;
  };
  int32_t result = 0;
  ChunkHeader chunk;
  while (result >= 0 && cursor.Next(chunk)) {
    // A page's objects stand before its 'PAGE', which holds its number. A subform ('MULT') is an
    // object of its page, not the start of another.
    if (chunk.id == int32_t(kPageChunk)) {
      ChunkFields f(chunk.data, chunk.size, swap);
      // Starts as the page expected next, which stands if the chunk yields no number.
      int16_t number = page;
      f.Word(number);
      page = number;
      searchPage();
      // Objects that follow are counted on the next page until their own 'PAGE' says otherwise:
      // after page 1, objects with no 'PAGE' behind them are reported on page 2.
      page = int16_t(number + 1);
      continue;
    }
    result = ReadStreamChunk(context, chunk, first, last, nullptr);
  }
  // Objects after the last 'PAGE', or read before an error, are still searched here, and their
  // chain is freed.
  searchPage();
  return result < 0 ? result : 0;
}

// A match in the code keeps the object's page and the line found. A match in the method's comment
// has the method's number where the page would be.
void GlobalSearchRun::SearchObjectMethod(int16_t method, const std::string& objectName, int16_t page) {
  if (method <= 0 || !fFormResults) return;
  if (fSettings.methods) {
    if (const int32_t line = fMatcher.SearchInMethod(method))
      fFormResults->push_back(SearchResult{kResultMethod, objectName, method, page, line, {}});
  }
  if (fSettings.comments && fMatcher.SearchInComment(kCommentMethod, method))
    fFormResults->push_back(SearchResult{kResultComment, objectName, 3, method, 0, {}});
}

// The chunk type decides which class the object is cast to and which of its texts are compared, so
// a cast must stay under the test of its own type. One object can give several results, such as
// its variable, its method and its name.
void GlobalSearchRun::SearchObject(const LayoutObject& o, int16_t page) {
  if (!fFormResults) return;
  std::vector<SearchResult>& out = *fFormResults;
  unsigned char pascal[256];
  // The text is more than a label: the results window passes it on as the object's name, with the
  // page from the data, when it opens the form.
  auto add = [&](int16_t icon, const std::string& text) { out.push_back(SearchResult{icon, text, fFormBeingRead, page, 0, {}}); };
  auto byName = [&] {
    if (fSettings.objects && !o.name.empty() && fMatcher.MatchName(ToPascal(o.name, pascal))) {
      add(kResultObjectName, o.name);
      return true;
    }
    return false;
  };
  auto help = [&](const EditableObject& e, const std::string& label) {
    if (!fSettings.help || e.helpTip == 0) return;
    TbHandle text = GetPseudoResource(kHelpTextType, e.helpTip, true);
    if (text && *text && fMatcher.MatchText(reinterpret_cast<const uint8_t*>(*text), TbGetHandleSize(text)))
      add(kResultHelp, label);
  };
  const TbTypeCode kind = o.ChunkType();
  if (kind == TbFourCC("VAR ")) {
    const auto& v = static_cast<const VarObject&>(o);
    std::string variable = v.variableName;
    // The name is compared and shown with its prefix, so a pattern for the whole name has to allow
    // for the prefix too.
    if (v.interprocess) variable = Text(InterprocessPrefix) + variable;
    if (fSettings.variables && !variable.empty() && fMatcher.MatchName(ToPascal(variable, pascal)))
      add(kResultVariable, variable);
    SearchObjectMethod(v.objectMethod, o.name, page);
    byName();
    help(v, o.name.empty() ? variable : o.name);
  } else if (kind == TbFourCC("FILD")) {
    const auto& f = static_cast<const FieldObject&>(o);
    TbHandle d = TableDescriptor(f.tableNumber);
    // Field numbers run from 1. A number outside the table, or a table without a descriptor, is
    // left out before the field's name and type are asked for.
    if (fSettings.fields && d && f.fieldNumber >= 1 && f.fieldNumber <= DescriptorFieldCount(d)) {
      unsigned char table[256], field[32];
      StructureTableName(f.tableNumber, table);
      DescriptorFieldName(d, f.fieldNumber, field);
      const std::string full = "[" + Text(table) + "]" + Text(field);
      // The field is compared in its full form, "[Table]Field", not by the field's name alone.
      if (fMatcher.MatchName(ToPascal(full, pascal)))
        add(int16_t(kResultFieldBase + FieldType(d, f.fieldNumber)), full);
    }
    SearchObjectMethod(f.objectMethod, o.name, page);
    if ((fSettings.objects || fSettings.help) && !o.name.empty() && fMatcher.MatchName(ToPascal(o.name, pascal))) {
      add(kResultObjectName, o.name);
      return;
    }
    help(f, o.name);
  } else if (kind == TbFourCC("GDTL")) {
    const auto& g = static_cast<const VLayoutGrid&>(o);
    byName();
    if (fSettings.methods) SearchObjectMethod(g.objectMethod, o.name, page);
  } else if (kind == TbFourCC("TEXT") || kind == TbFourCC("GRPB")) {
    // Both chunk types are read as a TextObject; the name and the text are compared apart, so one
    // label can give two results.
    const auto& t = static_cast<const TextObject&>(o);
    byName();
    if (fSettings.texts && !t.text.empty() &&
        fMatcher.MatchText(reinterpret_cast<const uint8_t*>(t.text.data()), int32_t(t.text.size())))
      add(kResultStaticText, o.name.empty() ? t.text.substr(0, kLongestShownText) : o.name);  // an unnamed label by its text
  } else if (kind == TbFourCC("SPIC")) {
    byName();
    const auto& p = static_cast<const LibraryImageObject&>(o);
    if (fSettings.objects && !p.libraryName.empty() && fMatcher.MatchName(ToPascal(p.libraryName, pascal)))
      add(kResultObjectName, p.libraryName);
  } else {
    byName();
  }
  // A group's members are objects of its page.
  for (const LayoutObject* m = o.firstMember; m; m = m->next) SearchObject(*m, page);
}
