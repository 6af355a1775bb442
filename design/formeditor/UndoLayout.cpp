/*
 * Two stacks of whole-form snapshots make the history: a new step is pushed with the form as it
 * stood, and undo or redo moves the top step across while exchanging its form for the current one.
 * CopyPages builds page copies object by object.
 */
#include "design/formeditor/UndoLayout.h"

#include <utility>

#include "design/formobjects/LayoutObjects.h"

FormPages CopyPages(const FormPages& pages) {
  FormPages copy;
  copy.Resize(pages.Count());
  for (size_t i = 0; i < pages.Count(); ++i) {
    for (const LayoutObject* o = pages[i].first; o; o = o->next) {
      std::unique_ptr<LayoutObject> made = o->Clone();
      // An object that yields no clone is left out, so the copy can be shorter than its original.
      if (!made) continue;
      made->selected = o->selected;
      AppendToChain(copy[i].first, copy[i].last, made.release(), nullptr);
    }
  }
  return copy;
}

void UndoLayout::BeginStep(const std::string& label, FormSnapshot form) {
  fRedo.clear();
  auto step = std::make_unique<Step>();
  step->label = label;
  step->form = std::move(form);
  fUndo.push_back(std::move(step));
}

void UndoLayout::DropLastStep() {
  if (!fUndo.empty()) fUndo.pop_back();
}

std::string UndoLayout::UndoLabel() const { return fUndo.empty() ? std::string() : fUndo.back()->label; }
std::string UndoLayout::RedoLabel() const { return fRedo.empty() ? std::string() : fRedo.back()->label; }

namespace {

// The step itself travels, so its label serves both directions. Its old form must leave through
// `back` before `now` overwrites it; with `from` empty, `back` stays untouched.
bool Take(std::vector<std::unique_ptr<UndoLayout::Step>>& from, std::vector<std::unique_ptr<UndoLayout::Step>>& to,
          FormSnapshot now, FormSnapshot* back) {
  if (from.empty()) return false;
  std::unique_ptr<UndoLayout::Step> step = std::move(from.back());
  from.pop_back();
  *back = std::move(step->form);
  step->form = std::move(now);
  to.push_back(std::move(step));
  return true;
}

}  // namespace

bool UndoLayout::TakeUndo(FormSnapshot now, FormSnapshot* back) { return Take(fUndo, fRedo, std::move(now), back); }
bool UndoLayout::TakeRedo(FormSnapshot now, FormSnapshot* back) { return Take(fRedo, fUndo, std::move(now), back); }

void UndoLayout::Clear() {
  fUndo.clear();
  fRedo.clear();
}
