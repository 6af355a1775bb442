/*
 * Builds two things for the properties window: the entries of the object chooser and the theme
 * lists behind its tabs. For the chooser, Collect flattens the current page's chain and
 * BuildObjectChoices decides what is shown and in which order. The theme lists come from resources
 * through ReadThemeList, with BuildDefaultThemeList filling in, and LoadThemeLists keeps the
 * result in the form editor's shared state.
 */
#include "design/formeditor/PropertiesChoosers.h"

#include <algorithm>

#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formobjects/LayoutObjects.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr int16_t kFirstThemeList = 1000;
// The lists are numbered from 1000 on; the number of tabs a window can show bounds them.
constexpr int16_t kLastThemeList = 1063;
constexpr int16_t kFormChoiceTexts = 36;
constexpr int16_t kFormChoiceItem = 3;
constexpr int32_t kFirstDefaultTheme = 2000, kLastDefaultTheme = 2030;

int32_t BigLong(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
}

std::string DataSourceOf(const LayoutObject& o) {
  if (o.IsField()) {
    const auto& f = static_cast<const FieldObject&>(o);
    unsigned char name[256] = {}, label[256] = {};
    DescriptorFieldName(TableDescriptor(f.tableNumber), f.fieldNumber, name);
    LayoutEditor::BuildFieldLabel(name, label, f.tableNumber);
    return std::string(reinterpret_cast<const char*>(label + 1), label[0]);
  }
  if (o.IsVariable()) return static_cast<const VarObject&>(o).variableName;
  return {};
}

// Every object of the chain, groups and list boxes entered.
void Collect(LayoutObject* first, std::vector<LayoutObject*>* out) {
  for (LayoutObject* o = first; o; o = o->next) {
    if (o->IsGroup() || o->firstMember) {
      // A group is not offered itself, just its members; a list box is offered ahead of its parts.
      if (!o->IsGroup()) out->push_back(o);
      Collect(o->firstMember, out);
      continue;
    }
    out->push_back(o);
  }
}

std::string FormChoiceText(const LayoutEditor& editor) {
  VStr<255> prefix;
  if (VResourceFile* file = ProgramResourceFile()) file->GetIndString(prefix, kFormChoiceTexts, kFormChoiceItem);
  char buffer[256] = {};
  prefix.ToCString(buffer, sizeof buffer, kCharSetMac);
  return buffer + editor.FormName();
}

}  // namespace

std::vector<ObjectChoice> BuildObjectChoices(const LayoutEditor& editor, bool withSource, bool sorted) {
  std::vector<ObjectChoice> choices{{FormChoiceText(editor), nullptr}};
  std::vector<LayoutObject*> objects;
  Collect(editor.GetLayoutObjectAt(editor.CurrentPage()), &objects);
  std::vector<ObjectChoice> data, others;
  const auto& layers = const_cast<LayoutEditor&>(editor).Header().layers;
  for (LayoutObject* o : objects) {
    // An object whose layer number is out of range counts as lying on layer 0.
    if (!layers[o->layer < layers.size() ? o->layer : 0].active) continue;
    // Without the source shown nothing goes into `data`, so there is a single group and no second
    // separator.
    if (withSource && o->IsEditable()) data.push_back({DataSourceOf(*o) + " (" + o->name + ")", o});
    else others.push_back({o->name, o});
  }
  if (sorted) {
    // Compared byte by byte, so "Z" comes before "a"; equal texts keep their order on the page.
    const auto byText = [](const ObjectChoice& a, const ObjectChoice& b) { return a.text < b.text; };
    std::stable_sort(data.begin(), data.end(), byText);
    std::stable_sort(others.begin(), others.end(), byText);
  }
  if (!data.empty() || !others.empty()) choices.push_back({"-", nullptr});
  choices.insert(choices.end(), data.begin(), data.end());
  if (!data.empty() && !others.empty()) choices.push_back({"-", nullptr});
  choices.insert(choices.end(), others.begin(), others.end());
  return choices;
}

bool ReadThemeList(const uint8_t* data, size_t size, CCustomThemeList* list) {
  if (!data || size < 5) return false;
  const size_t length = data[4];
  // Reference, length byte, name and two more numbers: a name of 4 puts the display mode at 9, the
  // flags at 13 and the themes at 17. `list` is untouched when the data is too short.
  if (size < 5 + length + 8) return false;
  list->reference = BigLong(data);
  list->name.assign(reinterpret_cast<const char*>(data + 5), length);
  list->displayMode = BigLong(data + 5 + length);
  list->flags = BigLong(data + 9 + length);
  list->themes.clear();
  // One to three bytes left over at the end are ignored.
  for (size_t at = 13 + length; at + 4 <= size; at += 4) list->themes.push_back(BigLong(data + at));
  return true;
}

bool BuildDefaultThemeList(int32_t number, CCustomThemeList* list) {
  if (number != 1000 && number != 1001) return false;
  *list = CCustomThemeList{};
  list->reference = number == 1000 ? 807 : 808;
  list->name = number == 1000 ? "Test" : "Xbcd";
  list->displayMode = number == 1000 ? 0 : 2;
  for (int32_t theme = kFirstDefaultTheme; theme <= kLastDefaultTheme; ++theme) list->themes.push_back(theme);
  return true;
}

const std::vector<CCustomThemeList>& LoadThemeLists() {
  FormEditorState& state = TheFormEditorState();
  if (state.themeListsLoaded) return state.themeLists;
  // Set before the reading, so the resources are gone through once, whatever is found.
  state.themeListsLoaded = true;
  VResourceFile* file = ProgramResourceFile();
  for (int16_t n = kFirstThemeList; n <= kLastThemeList; ++n) {
    CCustomThemeList list;
    bool found = false;
    if (file) {
      bool owned = false;
      if (TbHandle resource = file->GetResource(TbFourCC("XDOM"), n, &owned)) {
        const auto* bytes = static_cast<const uint8_t*>(file->LockResourceData(resource));
        found = ReadThemeList(bytes, size_t(std::max(file->GetResourceSize(resource), 0)), &list);
        file->UnlockResourceData(resource);
        file->ReleaseResourceHandle(resource);
      }
    }
    // The first number with neither a readable resource nor a built-in list ends the search, which
    // keeps the lists contiguous: index i is list 1000 + i.
    if (!found && !BuildDefaultThemeList(n, &list)) break;
    state.themeLists.push_back(std::move(list));
  }
  return state.themeLists;
}
