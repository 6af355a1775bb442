// VQ9MenuBar: a process's menu bar. Every process has one (an empty one at first); the bar of the
// process that owns the menu bar is the one installed, i.e. shown. Reference counted: the process
// table holds one reference per process.
#pragma once

#include "toolbox/values/VObject.h"

class VQ9MenuBar : public VObject, public IRefCountable {
 public:
  VQ9MenuBar() = default;
  ~VQ9MenuBar() override;

  void Install();  // makes it the shown menu bar
  bool IsInstalled() const;
  static VQ9MenuBar* GetInstalled();
  static int32_t InstallCount();  // how often a bar was installed, for the redraw
};
