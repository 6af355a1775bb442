/*
 * Keeps a map in the editor state from an object key to a private copy of a layout object, and
 * mirrors that map in one preferences resource. The map fills itself on first use through
 * Registry. Saving clones the given object into the map and rewrites the whole resource; making a
 * new object clones the stored model and puts the new object's own identity back over it.
 * DefaultObjectKey decides for saving, loading and lookup alike which entry an object belongs to,
 * so a change to it also changes how resources already stored are read.
 */
#include "design/formeditor/DefaultObjects.h"

#include <vector>

#include "design/formeditor/FormEditorState.h"
#include "design/formobjects/ChunkFields.h"
#include "design/formobjects/ObjectStream.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"

namespace {

constexpr TbTypeCode kPreferenceType = TbFourCC("FOpt"), kDefaultsGroup = TbFourCC("Tmpl");
constexpr int16_t kDefaultsId = 1001;
// Variables are keyed by object type: type 5 has key 105, and the range runs from 100 to 131. The
// kinds that serve as keys for other objects have to stay outside it.
constexpr int32_t kVariableKeys = 100, kObjectTypes = 32;
// The writing order of the store: matrix, rectangle, rounded rectangle, line, oval, picture, text,
// group box, subform, the variables from object type 31 down, field.
constexpr int32_t kSingleKeys[] = {kKindMatrix, 1, 2, 4, 3, kKindPicture, kKindText, kKindGroupBox, kKindSubForm};

std::map<int32_t, std::unique_ptr<LayoutObject>>& Registry() {
  FormEditorState& s = TheFormEditorState();
  if (!s.defaultObjectsRead) {
    // The flag goes up before the load, so a missing or damaged store is not read again on the
    // next use.
    s.defaultObjectsRead = true;
    LoadDefaultObjects();
  }
  return s.defaultObjects;
}

void Register(const LayoutObject& object) {
  const int32_t key = DefaultObjectKey(object);
  if (key < 0) return;
  std::unique_ptr<LayoutObject> copy = object.Clone();
  if (!copy) return;
  // The copy can outlive the form it came from, so it must not point to that form's editor,
  // neighbours or group.
  copy->editor = nullptr;
  copy->selected = false;
  copy->next = copy->previous = copy->group = nullptr;
  TheFormEditorState().defaultObjects[key] = std::move(copy);
}

bool WriteDefaults() {
  // Keys outside this list are not written: a kind whose default is to outlast the session needs
  // its entry in kSingleKeys.
  std::vector<int32_t> order(std::begin(kSingleKeys), std::end(kSingleKeys));
  for (int32_t type = kObjectTypes - 1; type >= 0; --type) order.push_back(kVariableKeys + type);
  order.push_back(kKindField);
  // A chain of copies, written as one stream.
  LayoutObject *first = nullptr, *last = nullptr;
  std::vector<std::unique_ptr<LayoutObject>> held;
  for (int32_t key : order) {
    auto found = TheFormEditorState().defaultObjects.find(key);
    if (found == TheFormEditorState().defaultObjects.end()) continue;
    // Clones are linked rather than the registry's own objects, whose links stay null; `held` owns
    // the clones while the chain is written.
    held.push_back(found->second->Clone());
    LayoutObject* o = held.back().get();
    o->previous = last;
    o->next = nullptr;
    if (last) last->next = o;
    else first = o;
    last = o;
  }
  ChunkWriter w;
  w.BeginGroup(kDefaultsGroup);
  w.Begin(TbFourCC("Vers"));
  ChunkFields f = w.Fields();
  int16_t version = kStoredVersion;
  f.Word(version);
  w.End();
  ObjectWriteContext context(w);
  const int32_t err = WriteObjectChain(context, first);
  // The copies are the holder's: the chain links go before they do.
  for (auto& o : held) o->next = o->previous = nullptr;
  // A chain that fails leaves the stored resource as it was, since the write comes last.
  if (err) return false;
  w.EndGroup();
  const std::vector<uint8_t>& bytes = w.Bytes();
  return WriteResourceData(kPreferenceType, kDefaultsId, bytes.data(), int32_t(bytes.size()), false) == 0;
}

// Every attribute of the default but what places, names and binds the new object.
void KeepIdentity(const LayoutObject& made, LayoutObject& fresh) {
  fresh.bounds = made.bounds;
  fresh.name = made.name;
  fresh.layer = made.layer;
  fresh.editor = made.editor;
  fresh.selected = false;
  fresh.next = fresh.previous = fresh.group = nullptr;
  // Both objects are tested before each pair of casts, as a cast to a class the object does not
  // have would be undefined.
  if (made.IsEditable() && fresh.IsEditable()) {
    const auto& from = static_cast<const EditableObject&>(made);
    auto& to = static_cast<EditableObject&>(fresh);
    to.objectMethod = from.objectMethod;
    to.entryControls = from.entryControls;
  }
  if (made.IsField() && fresh.IsField()) {
    const auto& from = static_cast<const FieldObject&>(made);
    auto& to = static_cast<FieldObject&>(fresh);
    to.tableNumber = from.tableNumber;
    to.fieldNumber = from.fieldNumber;
  }
  if (made.IsVariable() && fresh.IsVariable())
    static_cast<VarObject&>(fresh).variableName = static_cast<const VarObject&>(made).variableName;
  if (made.IsSubForm() && fresh.IsSubForm()) {
    const auto& from = static_cast<const SubFormObject&>(made);
    auto& to = static_cast<SubFormObject&>(fresh);
    to.tableNumber = from.tableNumber;
    to.listFormName = from.listFormName;
    to.detailFormName = from.detailFormName;
  }
}

}  // namespace

int32_t DefaultObjectKey(const LayoutObject& object) {
  if (object.IsGroup() || object.GetKind() == kKindListBox) return -1;
  if (object.IsVariable()) {
    // The unsigned type sends negative values past the limit too: -1 becomes 4294967295 and yields
    // no key, while 31 yields 131.
    const uint32_t type = static_cast<const VarObject&>(object).objectType;
    return type < uint32_t(kObjectTypes) ? kVariableKeys + int32_t(type) : -1;
  }
  if (object.GetKind() == kKindLibraryPicture) return kKindPicture;
  return object.GetKind();
}

bool SaveAsDefaults(const LayoutObject& object) {
  // The store is read before the new default goes in: otherwise a save early in the session would
  // rewrite the resource with this one default and drop the others.
  Registry();
  if (DefaultObjectKey(object) < 0) return false;
  Register(object);
  return WriteDefaults();
}

// The pointer belongs to the registry and goes stale when the same key is saved again or the
// defaults are reloaded. Key -1 finds nothing, because entries are stored under keys from 0 up.
const LayoutObject* DefaultObjectOf(int32_t key) {
  auto& registry = Registry();
  auto found = registry.find(key);
  return found == registry.end() ? nullptr : found->second.get();
}

std::unique_ptr<LayoutObject> WithDefaults(std::unique_ptr<LayoutObject> made) {
  if (!made) return made;
  const LayoutObject* model = DefaultObjectOf(DefaultObjectKey(*made));
  // A library picture's default is a picture: a picture object keeps its own kind.
  if (!model || model->GetKind() != made->GetKind()) return made;
  std::unique_ptr<LayoutObject> fresh = model->Clone();
  if (!fresh) return made;
  KeepIdentity(*made, *fresh);
  // `made` is destroyed on this return, so callers go on with the result and drop pointers they
  // took to the old object.
  return fresh;
}

void LoadDefaultObjects() {
  FormEditorState& s = TheFormEditorState();
  s.defaultObjects.clear();
  s.defaultObjectsRead = true;
  TbHandle h = nullptr;
  if (GetStoredResource(kPreferenceType, kDefaultsId, &h, false) != 0 || !h) return;
  const int32_t size = TbGetHandleSize(h);
  std::vector<uint8_t> bytes(size_t(std::max(size, 0)));
  if (size > 0) std::memcpy(bytes.data(), *h, size_t(size));
  TbDisposeHandle(h);
  bool known = false;
  const bool swap = StreamIsSwapped(bytes.data(), int32_t(bytes.size()), &known);
  if (!known) return;
  ChunkCursor outer(bytes.data(), int32_t(bytes.size()), swap);
  ChunkHeader group;
  if (!outer.Next(group) || group.subtype != int32_t(kDefaultsGroup)) return;
  ChunkCursor cursor(group.data, group.size, swap);
  ObjectLoadContext c;
  c.swap = swap;
  c.cursor = &cursor;
  LayoutObject *first = nullptr, *last = nullptr;
  ChunkHeader chunk;
  int32_t err = 0;
  while (err >= 0 && cursor.Next(chunk)) {
    // The version has to be known before the first object is read, which is why WriteDefaults puts
    // this chunk first.
    if (chunk.id == int32_t(TbFourCC("Vers"))) {
      ChunkFields f(chunk.data, chunk.size, swap);
      f.Word(c.version);
      continue;
    }
    err = ReadStreamChunk(c, chunk, first, last, nullptr);
  }
  // The objects read become the defaults; a damaged store keeps those read before the damage.
  for (LayoutObject* o = first; o;) {
    // The next link is fetched before the links are cleared. Ownership is taken before the key is
    // tested, so an object without a key is freed here; of two objects with the same key the later
    // one stays.
    LayoutObject* next = o->next;
    o->next = o->previous = nullptr;
    std::unique_ptr<LayoutObject> owned(o);
    const int32_t key = DefaultObjectKey(*owned);
    if (key >= 0) s.defaultObjects[key] = std::move(owned);
    o = next;
  }
}
