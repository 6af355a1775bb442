// FormTestEntry: what the forms runtime's tests give a form context as its entry context: a
// FormEntry that accepts every click and writes down each form event it is sent (the object's name,
// "form" for the form's own), with a context that owns its variables so that tests share none; and
// the forms, objects, text arrays and pictures the tests make.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/runtime/FormEntry.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/tests/TextArrays.h"
#include "language/commands/FormCommandServices.h"
#include "language/core/VQ9Variables.h"
#include "platform/host/HostGdiTypes.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/values/MemoryHandles.h"

class RecordingEntry : public FormEntry {
 public:
  int32_t SendFormEvent(VFormObject* object, int16_t event, int16_t) override {
    events.emplace_back(object ? object->GetRecord()->name : std::string("form"), event);
    if (object && event == kEventClicked) clicks.push_back(object->GetRecord()->name);
    if (onEvent) onEvent(object, event);
    return 0;
  }
  bool AcceptClick(VFormObject*) override { return true; }
  RuntimeObjectRecord* CurrentObject() const override { return current; }
  void SetCurrentObject(RuntimeObjectRecord* record) override { current = record; }
  void SetUpdateFlags() override { ++updates; }
  uint8_t& KeystrokeCell() override { return keystroke; }
  void SetValidating(bool) override {}
  bool InEntry() const override { return true; }
  void RequestEnd(int16_t mode) override { endMode = mode; }

  std::vector<std::pair<std::string, int16_t>> events;
  std::vector<std::string> clicks;  // the objects clicked, in order
  std::function<void(VFormObject*, int16_t)> onEvent;
  RuntimeObjectRecord* current = nullptr;
  uint8_t keystroke = 0;
  int32_t updates = 0;
  int16_t endMode = 0;
};

// A form context with the recording entry (or one that does more) and variables of its own.
template <typename Entry = RecordingEntry>
class EntryContextOf : public VFormContext {
 public:
  FormEntry* GetEntryContext() override { return &entry; }
  VQ9Variables* GetObjectVariables(uint8_t) const override { return &variables; }
  Entry entry;
  mutable VQ9Variables variables;
};
using EntryTestContext = EntryContextOf<>;

// The objects a command means: by their name (wildcards allowed) or by the variable they show.
inline FormObjectDesignation Named(const char* name, bool byName = true) {
  FormObjectDesignation d;
  d.byName = byName;
  d.name[0] = uint8_t(std::strlen(name));
  std::memcpy(d.name + 1, name, d.name[0]);
  return d;
}

// An active object of the kind bound to the variable, shown by the record's name.
inline std::unique_ptr<RuntimeObjectRecord> ActiveRecord(uint8_t kind, ObjectRect rect, const std::string& variable,
                                                        const std::string& name, const std::string& format = "") {
  auto r = std::make_unique<RuntimeObjectRecord>();
  r->type = kRecordActive;
  r->kind = kind;
  r->rect = rect;
  r->variable = variable;
  r->name = name;
  r->format = format;
  return r;
}

// A form of that many pages (page 0 and pages 1 to count), of that size, still empty.
inline std::unique_ptr<FormRecord> EmptyForm(int16_t pages, int16_t width, int16_t height) {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = pages;
  form->pages.resize(size_t(pages) + 1);
  form->width = width;
  form->height = height;
  return form;
}

// A 40 x 40 picture value of four 20 x 20 cells in those colours (row by row), owning its handle.
inline LangValue FourCellPicture(const COLORREF colors[4]) {
  PictBuilder pict(40, 40);
  const int16_t quads[4][4] = {{0, 0, 20, 20}, {0, 20, 20, 40}, {20, 0, 40, 20}, {20, 20, 40, 40}};
  for (int i = 0; i < 4; ++i) {
    pict.Word(0x001A).Word(uint16_t(GetRValue(colors[i]) * 257)).Word(uint16_t(GetGValue(colors[i]) * 257));
    pict.Word(uint16_t(GetBValue(colors[i]) * 257)).Word(0x0031);  // the colour, then a painted rectangle
    for (int16_t w : quads[i]) pict.Word(uint16_t(w));
  }
  pict.End();
  LangValue picture;
  picture.tag = kLangPicture;
  picture.sized.size = pict.Size();
  picture.sized.handle = pict.NewHandle();
  return picture;
}
