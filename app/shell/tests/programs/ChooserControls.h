// ChooserControls: the list and menu controls of the controls program: an editable text drop-down,
// a menu button with a menu of widths, and the colour, pattern and line-width choosers, built from
// templates written into a resource file of a temporary folder (the program's own resources hold
// none for a test). A control that opens its list or menu says so on stdout ("list open",
// "menu open") so that the test acts once it is there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class VCommand;
class VMacResFile;
class VPainter;
class VView;

class ChooserControls {
 public:
  // The commands come from the task: made with a name, found by number afterwards.
  using AddCommand = std::function<VCommand*(int32_t number, const char* name)>;
  // The controls go into the host at its local (x, y).
  ChooserControls(VView* host, VPainter* painter, int32_t x, int32_t y, const AddCommand& add);
  ~ChooserControls();
  ChooserControls(const ChooserControls&) = delete;
  ChooserControls& operator=(const ChooserControls&) = delete;

 private:
  std::string fFolder;
  std::unique_ptr<VMacResFile> fFile;
};
