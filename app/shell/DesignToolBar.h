// DesignToolBar: the design toolbar, the strip's form in modes 0 and 1: the form "ToolBar" run
// modelessly as the strip's own window under the menu bar, page 1 for the design environment and
// page 2 for the user environment. Its buttons do not act: each posts a four-character message to the
// process that carries it out (the design process for page 1, the first process for page 2).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/ADialQ9.h"

constexpr int16_t kDesignToolbarPage = 1;
constexpr int16_t kUserToolbarPage = 2;

class DialQ9ToolBar : public ADialQ9 {
 public:
  DialQ9ToolBar();

  // Opens the form in a plain window of that place; false when it could not open.
  bool Show(const TbRect& place);
  TbWindowPtr Window() const;
  // The buttons' enabling by the menus they stand for; at most once every 6 ticks. Full: the page
  // follows the front window's process too.
  void UpdateButtons(bool full);
  // The search field's text made the global search's; false when the field is empty.
  bool RunSearch();
  void OnObjectEvent(const std::string& name);
  // Validation never closes the toolbar, nor can it be hidden as a dialog.
  bool StaysOpen() const { return true; }
  int16_t Page();

 private:
  void BeforeOpen() override;
  void AfterOpen() override;
  // A press in the band that reaches the strip (the front window, while another window's dialog step
  // waits) chose a menu of the process running it.
  void MenuCommand(int16_t menu, int16_t item, uint16_t modifiers) override;
  bool HandleDialogEvent(TbEventRecord* event, const unsigned char* objectName, int16_t kind,
                         bool enabledActive) override;
  int32_t HandleObject(int16_t page, const unsigned char* name, bool cancelled, bool* ended) override;
  // Each answers whether the button's state changed.
  bool EnableByMenuItem(const char* object, int16_t menu, int16_t item);
  bool SetButtonEnabled(const char* object, bool enabled);
  void ShowChangedButtons(bool changed);

  uint32_t fLastUpdate = 0;
  bool fUpdatedOnce = false;
  std::vector<std::u16string> fHistoryShown;
};

// The front document window beside the strip (the strip itself and palettes left out); null for none.
TbWindowPtr FrontDocumentBeside(TbWindowPtr strip);
// The message a page's action posts (0: none). On the design page action 1 depends on the front
// window: the explorer by its page, a method, form or structure window by its kind.
uint32_t DesignToolbarMessage(int32_t action, TbWindowPtr front);
uint32_t UserToolbarMessage(int32_t action);
// The design process's carrying out of the buttons whose work is the shell's: Compile, the settings.
bool CarryOutShellToolbarMessage(uint32_t message, uint16_t value);
// The action a button of the form stands for: the number its name ends with; 0 for none.
int32_t ToolbarButtonAction(const std::string& name);
