#include "forms/runtime/VFormFrame.h"

#include <algorithm>
#include <cstddef>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/VFormContext.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCalls.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodRunner.h"
#include "language/core/NumberResults.h"
#include "language/core/RuntimeSupport.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VFrame.h"

VFormFrame::VFormFrame(VFormContext* context, RuntimeObjectRecord* record, int32_t page)
    : VFormObject(context, record, page) {}

VFormFrame::~VFormFrame() {
  // A frame deleted with its window's views has said so.
  delete fHostedFrame;
  for (VSubObjectScriptRef& script : fSubObjectScripts)
    if (script.code) DisposeHandleArray(&script.code, &script.lineCount);
}

void VFormFrame::SetScriptContext(const VFrameScriptContext& context) {
  // A context already taken by an event being raised stays with it: the new one is for an event
  // raised inside it, which finds the context active and posts its own code.
  if (fScriptContext && fContextNesting != 0) {
    *fScriptContext = context;
    return;
  }
  fScriptContext = std::make_unique<VFrameScriptContext>(context);
  fContextNesting = 0;
}

int32_t VFormFrame::RaiseContextEvent() {
  if (!fEventsOn) {
    if (fContextNesting == 0) fScriptContext.reset();
    return 0;
  }
  return RaiseFrameEvent(kNoContextEvent);
}

int32_t VFormFrame::RaiseFrameEvent(int32_t event) {
  const int32_t nesting = ++fEventNesting;
  bool activated = false;
  int32_t posted = event;
  if (fScriptContext && fContextNesting == 0) {
    fContextNesting = nesting;
    activated = true;
    if (fScriptContext->event != kNoContextEvent) posted = fScriptContext->event;
  } else if (fAnswered) {
    posted = kNoContextEvent;
  }
  int32_t answer = 0;
  if (posted != kNoContextEvent) {
    FrameEventRaised(fScriptContext.get(), posted);
    answer = PostFormEvent(int16_t(posted), 0);
  }
  ResetSubObjectAnswers();
  if (activated && fContextNesting == nesting) {
    fScriptContext.reset();
    fContextNesting = 0;
  }
  --fEventNesting;
  return answer;
}

void VFormFrame::ResetSubObjectAnswers() {
  for (VSubObjectScriptRef& script : fSubObjectScripts) script.lastAnswer = 0;
  fAnswered = false;
}

bool VFormFrame::GetSubObjectAnswer(int16_t number, int32_t* answer) const {
  for (const VSubObjectScriptRef& script : fSubObjectScripts) {
    if (script.number != number) continue;
    if (answer) *answer = script.lastAnswer;
    return true;
  }
  return false;
}

void VFormFrame::RunSubObjectMethod(int16_t number, int32_t event) {
  int32_t effective = event;
  if (number == 0 || !IsEventEnabled(event, &effective) || !CurrentLanguageTask()) return;
  size_t index = 0;
  while (index < fSubObjectScripts.size() && fSubObjectScripts[index].number != number) ++index;
  if (index == fSubObjectScripts.size()) fSubObjectScripts.push_back(VSubObjectScriptRef{number});
  if (!fSubObjectScripts[index].loaded) {
    int32_t header[2];
    fSubObjectScripts[index].code = LoadMethodCode(number, &fSubObjectScripts[index].lineCount, header);
    fSubObjectScripts[index].loaded = true;
  }
  // A method that cannot be read stays unrun, as an object's does. The method may raise events
  // that add records: its own is found again by its index.
  const TbHandle code = fSubObjectScripts[index].code;
  const int16_t lineCount = fSubObjectScripts[index].lineCount;
  if (!code) return;
  if (FormEventRunsWithoutResult(effective)) {
    RunObjectMethod(code, lineCount, GetContext(), uint8_t(effective), 0, nullptr, number);
    return;
  }
  TbHandle result = NewParameterBlock(nullptr, 0);
  if (!result) return;
  // What the method leaves in its result, as a long, is its answer until the event ends.
  RunObjectMethod(code, lineCount, GetContext(), uint8_t(effective), 0, result, number);
  const int32_t answer = ValueToLong(*reinterpret_cast<LangValue*>(*result));
  DisposeParameterBlock(result, 0);
  fSubObjectScripts[index].lastAnswer = answer;
  if (answer != 0) fAnswered = true;
}

void VFormFrame::SetFrameRect(VFrame* frame) {
  if (!frame) return;
  const ObjectRect place = GetWindowRect();
  // Where the object may draw: the frame, a view of its own, would otherwise spill past it.
  ObjectRect content;
  GetClipRect(&content);
  const int16_t top = std::max(place.top, content.top), left = std::max(place.left, content.left);
  const int16_t bottom = std::max(top, std::min(place.bottom, content.bottom));
  const int16_t right = std::max(left, std::min(place.right, content.right));
  frame->SetPosition(left, top, kRedrawLater);
  frame->SetSize(right - left, bottom - top, kRedrawLater);
}

void VFormFrame::Moved(const ObjectRect&, const ObjectRect&) { SetFrameRect(fHostedFrame); }

void VFormFrame::DrawBorder(VPainter& painter) {
  if (GetRecord()->borderStyle != 0) DrawFocusFrame(painter, GetWindowRect());
}
