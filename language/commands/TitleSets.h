// TitleSets: the two sets of titles of tables and fields that users see in place of the structure's
// names, each with the order in which the tables or fields are listed, and the commands that set
// and read them.
#pragma once

void RegisterTitleSetCommands();
// Both sets emptied (a structure closed).
void ForgetTitleSets();
