// DemoForms: the demo database's forms, compiled from the server's resources (DemoForms.rdef) and
// stored into the demo structure as forms of its tables: an input form and a list form for
// Customers and for Orders, the table's default input and output forms, the "Find Customer"
// dialog of Customers and the rows of the customers' orders subform.
#pragma once

#include <cstdint>

// Adds to the open demo structure each of its forms that its table's form list does not name yet,
// the list made when the table has none; 0 or the error. Running it again adds nothing.
int16_t AddDemoForms();
