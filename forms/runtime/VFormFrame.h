// VFormFrame: a form object whose drawing and input are a toolbox frame's (a list box's grid): it
// holds the frame, places it over the object's rectangle and turns what happens in the frame into
// form events. The frame names the event it raises in a script context, set just before; an event
// raised while another of the same frame runs finds the context taken and does not take it over,
// and only the outermost raise lets it go. The sub-objects with methods of their own (a list box's
// columns) are kept as VSubObjectScriptRef records, their code loaded at their first event.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "forms/runtime/VFormObject.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/grids/VFormGridView.h"

class VFrame;

// A sub-object with a method of its own: its number is also its method's number.
struct VSubObjectScriptRef {
  int16_t number = 0;
  TbHandle code = nullptr;  // loaded at its first event; null when it could not be read
  int16_t lineCount = 0;
  bool loaded = false;
  int32_t lastAnswer = 0;
};

class VFormFrame : public VFormObject, public IFrameOwner {
 public:
  // The event a script context names when it raises only the event its raiser asked for.
  static constexpr int32_t kNoContextEvent = 255;

  VFormFrame(VFormContext* context, RuntimeObjectRecord* record, int32_t page);
  ~VFormFrame() override;

  bool HasOwnFrame() const override { return true; }
  void Moved(const ObjectRect& before, const ObjectRect& after) override;

  // IFrameOwner.
  void SetScriptContext(const VFrameScriptContext& context) override;
  int32_t RaiseContextEvent() override;

  // Raises the event for the frame: the script context's event when one was set and is not yet
  // taken (kNoContextEvent leaves the asked one), else the asked one unless it is kNoContextEvent
  // or a sub-object answered already. The answer of the post, 0 when nothing was posted.
  int32_t RaiseFrameEvent(int32_t event);
  // The context of the event being raised; null between events.
  const VFrameScriptContext* GetScriptContext() const { return fScriptContext.get(); }
  // Every sub-object's last answer back to 0, the answered mark cleared.
  void ResetSubObjectAnswers();
  // The last answer of the first sub-object with that number; false when there is none.
  bool GetSubObjectAnswer(int16_t number, int32_t* answer) const;
  // The frame put over the object's rectangle, as far as the form's content shows it.
  void SetFrameRect(VFrame* frame);
  // The frame the look draws around the object when its record asks for a border.
  void DrawBorder(VPainter& painter);

 protected:
  VFrame* GetHostedFrame() const { return fHostedFrame; }
  void SetHostedFrame(VFrame* frame) { fHostedFrame = frame; }
  // The frame went with its window's views: it is not deleted again.
  void ForgetHostedFrame(const VFrame* frame) {
    if (frame == fHostedFrame) fHostedFrame = nullptr;
  }
  // Runs the method of the sub-object the context concerns, before the frame's own method runs for
  // the event; its record found, or made, by its number.
  void RunSubObjectMethod(int16_t number, int32_t event);
  // Whether the frame's events are raised; the previous setting. A focus left without validation
  // raises none.
  bool SetEventsOn(bool on) {
    const bool before = fEventsOn;
    fEventsOn = on;
    return before;
  }
  // Told of every event the frame raises, with the context it runs under (null for none).
  virtual void FrameEventRaised(const VFrameScriptContext* context, int32_t event) {
    (void)context;
    (void)event;
  }

 private:
  VFrame* fHostedFrame = nullptr;
  std::unique_ptr<VFrameScriptContext> fScriptContext;
  int32_t fContextNesting = 0;  // the nesting the context is active for; 0 while it is not
  int32_t fEventNesting = 0;
  bool fEventsOn = true;
  bool fAnswered = false;
  std::vector<VSubObjectScriptRef> fSubObjectScripts;
};
