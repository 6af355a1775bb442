// VFloaterTask: the task that serves a view's floating windows, made by that view, its owner. It
// is named after the owner's title, runs as a local process with the default stack, and waits at
// most 10 ticks for each event, so that an idle palette still has its idle calls.
#pragma once

#include "language/callback/VTask.h"

class VFrame;

class VFloaterTask : public VTask {
 public:
  explicit VFloaterTask(VFrame* owner);
};
