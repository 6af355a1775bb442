// ME_MethodPrefs: a project method's properties as its entry in the method list holds them (its name, its
// owner and access groups, and whether it is hidden, published as a web service, described in the service
// description, kept from the action URL), edited in the dialog "Proc_Info" and stored back into the list,
// which is then written; the explorer and the method's open editor follow.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/dialogs/VDialQ9.h"

class MethodEditor;

struct MethodProperties {
  std::string name;  // Macintosh set, at most 31 characters
  bool hidden = false;
  bool webService = false;
  bool wsdl = false;
  bool notActionUrl = false;
  int16_t ownerGroup = 0;   // group numbers of the password system, 0 everybody
  int16_t accessGroup = 0;
};

// What a store did.
enum : int16_t {
  kPropertiesStored = 0,
  kPropertiesNotFound = 1,      // no entry of that number: the list is left as it was
  kPropertiesNameTaken = 2,     // another method has the name: everything but the name stored
  kPropertiesNotAServiceName = 3,  // published under a name a web service cannot have: name and web flags kept
};

// The entry's properties; false when the list has no method of that number.
bool ReadMethodProperties(int16_t methodNumber, MethodProperties* properties);
int16_t StoreMethodProperties(int16_t methodNumber, const MethodProperties& properties);
// Not empty, no space, not beginning with a digit.
bool IsValidWebServiceName(const std::string& name);

class ME_MethodPrefsDialog : public VDialQ9 {
 public:
  explicit ME_MethodPrefsDialog(int16_t methodNumber) : VDialQ9(nullptr, "Proc_Info", true), fMethodNumber(methodNumber) {}
  bool AfterOpen() override;
  bool CanAccept(const std::string&, int16_t) override { return OnValidate(); }
  bool Accepted() override { return OnAccept(); }
  void ObjectClicked(const std::string& name, int16_t page) override;
  // An empty name, or one another method has, is refused with its alert and the dialog stays open.
  bool OnValidate();
  bool OnAccept();

  bool GetHidden() const { return fProperties.hidden; }
  bool GetWebService() const { return fProperties.webService; }
  bool GetWsdl() const { return fProperties.wsdl; }
  bool GetNotActionUrl() const { return fProperties.notActionUrl; }
  std::string GetName(size_t maxLength) const { return fProperties.name.substr(0, maxLength); }
  // The pop-ups' items chosen (1: no group).
  int16_t GetOwnerChoice() const { return fOwnerChoice; }
  int16_t GetAccessChoice() const { return fAccessChoice; }
  const MethodProperties& Properties() const { return fProperties; }

 private:
  int16_t fMethodNumber;
  MethodProperties fProperties;
  int16_t fOwnerChoice = 1, fAccessChoice = 1;
};

// The dialog run for the method and, when accepted, the properties stored, the outcome said in an alert
// when something was refused; the editor given, else the method's open editor, takes the new name as its
// title, and the explorer's lists follow. True when accepted.
bool ShowMethodProperties(int16_t methodNumber, MethodEditor* editor);
// The method's open editor, if any, titled with the method's name in the list.
void UpdateMethodWindowTitle(int16_t methodNumber);
