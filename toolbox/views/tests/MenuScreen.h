// MenuScreen: a fixture for menus on the headless screen: the menus' identifier table, a control
// that keeps what the menus told it, an 'XMNU' resource written field by field, and keys typed.
#pragma once

#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/WinMenuLine.h"
#include "toolbox/views/tests/ControlScreen.h"

// A control that keeps what the menus told it.
class ChoiceControl : public VControl {
 public:
  ChoiceControl(VFrame* parent, int32_t number) : VControl(parent, number) {}
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override {
    sent.push_back(code);
    senders.push_back(sender);
    parameters.push_back(parameter);
    if (onMessage) onMessage();
    return VControl::SendMessage(sender, code, parameter);
  }
  std::vector<int32_t> sent;
  std::vector<VFrame*> senders;
  std::vector<intptr_t> parameters;
  void (*onMessage)() = nullptr;
};

// One item of an 'XMNU' resource.
struct MenuItemRecord {
  std::string text;
  TbTypeCode kind;
  int32_t command = 0;
  int16_t icon = 0;
  bool toggles = false;
  int16_t parameter = 0;
};

inline TemplateBytes MenuResource(const std::string& title, int32_t command, const std::vector<MenuItemRecord>& items,
                                  int16_t count = -1) {
  TemplateBytes bytes;
  bytes.Text(title, 32).Long(command).Short(count < 0 ? int16_t(items.size()) : count);
  for (const MenuItemRecord& item : items) {
    bytes.Text(item.text, 32).Short(item.icon).Short(0).Long(item.command);
    bytes.Long(int32_t(item.kind));
    bytes.Byte(item.toggles ? 0x80 : 0).Byte(0).Short(item.parameter);
  }
  return bytes;
}

class MenuScreen : public ControlScreen {
 protected:
  void SetUp() override {
    ControlScreen::SetUp();
    InitMenus();
    DisplayClearInput();
    control = new ChoiceControl(host, 7);
  }
  void TearDown() override {
    DisplayClearInput();
    ControlScreen::TearDown();
    EXPECT_EQ(CountMenuLines(), 0) << "every line went with its native menu";
  }
  static void Keys(const std::vector<uint8_t>& keys) {
    for (uint8_t c : keys) {
      DisplayInjectKeyDown(c, 0);
      DisplayInjectKeyUp(c, 0);
    }
  }
  ChoiceControl* control = nullptr;
};
