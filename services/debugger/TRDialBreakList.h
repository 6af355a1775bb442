// TRDialBreakList: the runtime explorer's dialog, the form "RuntimeInfos" with its own variables: the
// tab control "fTab" over the pages (watches, processes, breakpoints, catch commands; the first two
// only while the database runs compiled), the watch page's process pop-up "ar_ProcessName" and its
// refresh rate "vRefreshRate", the process page's speed "thSpeed" and action buttons, the list pages'
// buttons. The explorer's views live in the form's areas, drawn and driven through their area
// events (DispatchListAreaEvent), by the window description it makes over its window once open.
// RETask: the language process the explorer runs in, so that it keeps working while other
// processes are stopped in the debugger.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/dialogs/VDialQ9.h"

class ARuntimeExplorer;
class AView;
class TRPlugIn;
struct AreaCallData;

constexpr uint32_t kExplorerSignature = 0x52744578;  // 'RtEx'

class TRDialBreakList : public VDialQ9 {
 public:
  // task: the explorer's own process, 0 when it runs in the calling one.
  explicit TRDialBreakList(int16_t task);
  ~TRDialBreakList() override;

  bool BindAreas() override;
  // The process page's area holds the panel of its grid.
  VPlugIn* CreateAreaView(const std::string& areaName, AreaCallData* data) override;
  TRPlugIn* ProcessPanel() const;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  void TimerFired(int16_t page) override;
  bool WindowEvent(TbEventRecord* event) override;
  void CleanUp() override;
  void BeforeStep() override;
  uint32_t Signature() const { return kExplorerSignature; }

  ARuntimeExplorer* Description() const { return fDescription; }
  int16_t Task() const { return fTask; }
  // Whether the calling code runs in the dialog's process, the one that may change its objects.
  bool InOwnProcess() const;
  // The page shown (1 watches, 2 processes, 3 breakpoints, 4 catch commands), gone to through "fTab".
  void GoToExplorerPage(int16_t page);
  int16_t CurrentExplorerPage() const { return fPage; }
  // The pop-up's element chosen as the user chooses it.
  void ChooseProcessElement(int32_t element);
  // The form's object of a button, its rectangle in the window and whether it is on the page shown.
  TbRect ObjectRect(const char* name) { return GetObjectRect(name); }
  // The dialog ended as its close box ends it, at its next step when asked from another process.
  void AskClose();
  // The pop-up filled again with the names of the processes the explorer knows.
  void ShowProcessNames(const std::vector<std::string>& names, int32_t chosen);

 private:
  static void AreaEvent(VPlugIn** slot, AreaCallData* data, int32_t token, TbEventRecord* event);

  int16_t fTask;
  int16_t fProcess = 0;
  int16_t fPage = 1;
  bool fCloseAsked = false;
  ARuntimeExplorer* fDescription = nullptr;
};

// Translates an area event of the form into the operations of the framework views over the area
// (the hosted list, its neighbours on the page): drawing, clicks, keys with the edit commands, the
// mouse's moves, focus and activation; the answer goes into the event's message.
void DispatchListAreaEvent(AView* view, AreaCallData& data);
