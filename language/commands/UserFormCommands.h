// UserFormCommands: 808 makes a user variant of a table's form, 809 lists a form's variants into a
// text array, 810 deletes one, over the user-forms file (UserFormsFile). OK tells whether it was done;
// a refusal is reported with its code.
#pragma once

void RegisterUserFormCommands();
