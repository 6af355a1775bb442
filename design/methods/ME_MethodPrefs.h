// ME_MethodPrefs: a project method's properties as its entry in the method list holds them (its name, and
// whether it is hidden, published as a web service, described in the service description, kept from the
// action URL), edited in the dialog "Proc_Info" and stored back into the list, which is then written.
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
  bool CanAccept(const std::string& name, int16_t page) override;
  bool Accepted() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  const MethodProperties& Properties() const { return fProperties; }

 private:
  int16_t fMethodNumber;
  MethodProperties fProperties;
};

// The dialog run for the method and, when accepted, the properties stored, the outcome said in an alert
// when something was refused; the editor's window takes the new name as its title. True when accepted.
bool ShowMethodProperties(int16_t methodNumber, MethodEditor* editor);
