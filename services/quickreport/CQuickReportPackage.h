// CQuickReportPackage: the quick report offered to the plug-in host as its built-in plug-in 14900.
// The host's calls reach it through QuickReportEntry; it makes the area views of the forms that show a
// quick-report area, keeps the list of those alive, and stands for an area in the form editor by a
// CQR_BuilderDP, whose document manager binds the area to a BLOB field named after it with "_".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/quickreport/VQ9_Package.h"

class CQR_BuilderPlugin;

class CQuickReportPackage : public VQ9_Package {
 public:
  CQuickReportPackage();

  void Deinit() override;
  VPlugIn* NewAreaView(int32_t selector, AreaCallData* block) override;
  int32_t DispatchAreaEvent(VPlugIn* view, AreaCallData* block) override;
  VQ9_DesignPlugIn* NewDesignPlugIn(int32_t selector, AreaCallData* block) override;
  int32_t LiveViewIndex(const VPlugIn* view) const override;

  CQR_BuilderPlugin* FindLiveView(const void* area) const;
  void AddLiveView(CQR_BuilderPlugin* view);
  void RemoveLiveView(CQR_BuilderPlugin* view);
  int32_t LiveViewCount() const { return int32_t(fLiveViews.size()); }
  void SetDefaultCommandMethod(const std::string& name) { fDefaultCommandMethod = name.substr(0, 63); }
  const std::string& DefaultCommandMethod() const { return fDefaultCommandMethod; }

 private:
  std::vector<CQR_BuilderPlugin*> fLiveViews;
  std::string fDefaultCommandMethod;
};

class CQR_BuilderDPDM : public VQ9_PlugInDocMgr {
 public:
  bool AcceptsBlobField() override { return true; }
};

class CQR_BuilderDP : public VQ9_DesignPlugIn {
 public:
  CQR_BuilderDP(int32_t selector, AreaCallData* block);
  VQ9_PlugInDocMgr* NewDocMgr() override { return new CQR_BuilderDPDM; }
};

// The plug-in's entry as the host calls it: the parameters are the area's call data, the data cell
// the host's word for the plug-in (not 0 once the package is made).
void QuickReportEntry(int32_t selector, void* parameters, int32_t* dataCell, void* extra);
// The area the plug-in declares ("%" and this name, its one declaration), which the form editor
// places on forms.
constexpr char kQuickReportAreaName[] = "QuickReport";
constexpr int16_t kQuickReportAreaItem = 1;
// The entry the plug-in table lists: the host's system selectors and the events of the declared area
// in the host's five-word block (the event, the rectangle, the object's name, the area's data word
// and the record the event concerns): the form editor's design events, and a running form's area
// events, whose data word holds the reference of the area's view. The editor dialog's area reaches
// the package through QuickReportEntry from the dialog instead.
void QuickReportPluginEntry(int32_t selector, void* parameters, int32_t* dataCell, void* extra);
// The package while the plug-in is initialised, null otherwise.
CQuickReportPackage* QuickReportPackage();
// The package made when the host has not made it yet (an editor opened before any database).
CQuickReportPackage* EnsureQuickReportPackage();
