// SoapWizard: the web-services wizard of the design environment. A developer points it at a WSDL
// document (an address or a file), browses its services and their operations, adjusts the parameters
// of one operation and has the proxy method that calls it made in the structure. One wizard at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/xml/CodeGenerator.h"
#include "services/xml/WsdlAnalysis.h"
#include "toolbox/dialogs/VDialQ9.h"

struct HierList;

constexpr int32_t kMostRecentWsdlAddresses = 15;

class ASOAPWizardWindow : public VDialQ9 {
 public:
  ASOAPWizardWindow();
  ~ASOAPWizardWindow() override;

  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  void SelectionChanged(const std::string& name, int16_t page) override;
  void CleanUp() override;

  // Kind 1 to 6 puts a status message; a value up to 100 goes to the thermometer.
  void ShowStatus(int16_t kind, int16_t value);
  // Reads the address or file of "vSoapURL" and fills the services; false when nothing was read.
  bool Discover();
  void ShowSelection();
  // 0 when made, 1 when it could not be.
  int16_t GenerateProxyMethod(const std::string& methodName);

  // What the wizard shows, for the code that drives it.
  const WSDLAnalyzer* Analysis() const { return fAnalysis.get(); }
  std::vector<ProxyParameter> Parameters() const;
  int32_t SelectedParameter() const;
  void SelectParameter(int32_t row);
  void SetParameter(int32_t row, const ProxyParameter& parameter);
  void NewParameter();
  void DeleteParameter();
  // The services list's rows: a service (operation 0) or one of its operations, from 1.
  void SelectServiceRow(int32_t service, int32_t operation);

 private:
  void FillServices();
  void FillParameters(const WSDL_OperationInfo& info);
  void ClearParameters();
  void RememberAddress(const std::string& address);
  void LoadParameterEditors();
  void StoreParameterEditors();
  bool ReadDocument(const std::string& address, std::string* bytes);
  void EndDiscovery();

  std::unique_ptr<WSDLAnalyzer> fAnalysis;
  std::string fBytes;  // the analysed document, until the next discovery
  HierList* fServices = nullptr;
  HierList* fNames = nullptr;
  HierList* fTypes = nullptr;
  HierList* fDirections = nullptr;
  const WSDL_OperationInfo* fOperation = nullptr;  // the operation selected, if any
};

// Opens the wizard, or brings the open one to the front.
void OpenSoapWizard();
// The progress routine the wizard hands out: forwards to the wizard when there is one.
void WizardProgressCallback(ASOAPWizardWindow* wizard, int16_t kind, int16_t percent);
