#include "server/shell/DemoMethodTexts.h"

#include "services/xml/SoapCodes.h"

namespace {

// A text constant holds at most 80 characters: longer pages are joined from pieces.
constexpr DemoMethod kMethods[] = {
    {1, "SelectCustomers", {"SELECT WHOLE TABLE([Customers])"}},
    {2, "Hello",
     {"vWord:=$1", "vPage:=\"<HTML><BODY><P id='hello'>The method ran with <!--Q9VAR vWord--></P>\"",
      "vPage:=vPage+\"<A href='/'>Back</A></BODY></HTML>\"", "SEND HTML TEXT(vPage)"}},
    {3, "Greet",
     {"vPage:=\"<HTML><BODY><P id='greeting'>Hello, <!--Q9VAR vName--></P>\"",
      "vPage:=vPage+\"<A href='/'>Back</A></BODY></HTML>\"", "SEND HTML TEXT(vPage)"}},
    // A web service: POST a call of it to /Q9SOAP/, its description is /Q9WSDL.
    {4, "Welcome", {"$0:=\"Welcome, \"+$1+\"!\""}, kMethodOfferedAsWebService | kMethodPublishedInWsdl},
    // The demo menu bar's "All Customers": the whole table in its list form, open for changes.
    {5, "ShowCustomers", {"SELECT WHOLE TABLE([Customers])", "EDIT SELECTION LIST([Customers])"}, 0},
    // The rest of the demo menu bar's Customers menu, each through the system's own commands; what
    // they find is listed even when it is one customer (the star).
    {6, "NewCustomer", {"ENTER NEW RECORD([Customers])"}, 0},
    {7, "FindCustomer",
     {"vFindName:=\"\"", "vFindActive:=0", "SHOW FORM AS DIALOG([Customers];\"Find Customer\")", "If (OK=1)",
      "If (vFindActive=1)", "QUERY BY CRITERIA([Customers];[Customers]Name;=;vFindName+\"@\";*)",
      "QUERY BY CRITERIA([Customers];&;[Customers]Active;=;1=1)", "Else",
      "QUERY BY CRITERIA([Customers];[Customers]Name;=;vFindName+\"@\")", "End if",
      "EDIT SELECTION LIST([Customers];*)", "End if"},
     0},
    {8, "QueryCustomers", {"QUERY([Customers])", "If (OK=1)", "EDIT SELECTION LIST([Customers];*)", "End if"}, 0},
    {9, "OrderCustomers",
     {"If (SELECTION SIZE([Customers])=0)", "SELECT WHOLE TABLE([Customers])", "End if", "ORDER BY([Customers])",
      "If (OK=1)", "EDIT SELECTION LIST([Customers];*)", "End if"},
     0},
    // The customers highlighted in the list, once confirmed.
    {10, "DeleteCustomers",
     {"SELECT WHOLE TABLE([Customers])", "SHOW SELECTION LIST([Customers];*)", "USE SET(\"UserSet\")",
      "CONFIRM(\"Delete the customers chosen?\")", "If (OK=1)", "REMOVE SELECTION RECORDS([Customers])", "End if"},
     0},
};

}  // namespace

std::span<const DemoMethod> DemoMethods() { return kMethods; }
