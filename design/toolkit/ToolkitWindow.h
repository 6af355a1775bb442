// ToolkitWindow: the toolkit window, the design environment's editor of the users and groups, one
// page at a time; each page is a dialog driven by a form of its own ("BAT_Dialog_<page>"). The base
// answers the page buttons, which close the page and ask for another, and hears the notices other
// clients send once they stored what a page shows, so that the page shown here reloads. A language
// process runs it modally, page after page, under the users-and-groups lock its command holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "toolbox/dialogs/VDialQ9.h"

class ToolKitWindow : public VDialQ9 {
 public:
  // The window's title names the page.
  ToolKitWindow(const char* formName, const char* title);
  // The page a page button asked for, or -1 when the window was just closed.
  int16_t NextPage() const { return fNextPage; }
  virtual int16_t GetPageNumber() const = 0;
  // Another client stored the objects of that notice subject: the page reloads when they are its own.
  virtual void ApplyChangeNotice(uint8_t subject) = 0;

 protected:
  bool AfterOpen() override;
  void TimerFired(int16_t page) override;
  // The buttons "bat_bEditor1" to "bat_bEditor8"; true when the name is one of them.
  bool HandlePageButton(const std::string& name);

 private:
  int16_t fNextPage = -1;
};

// The page object of that number (0 the page used last), null for a page that is not built.
std::unique_ptr<ToolKitWindow> NewToolkitPage(int16_t page);

// Runs the page modally: the page asked for next, -1 when the window was closed, -2 for a page that
// is not built.
int16_t OpenToolkit(int16_t page);
