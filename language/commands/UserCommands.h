// UserCommands: the users and groups read and changed from methods (their lists, a user's and a
// group's properties, deleting a user, the current user's name and password), the process's change
// of user, a password's check, a group membership, and the users and groups carried in a blob. The
// users themselves belong to the application shell, reached through UserCommandServices.
#pragma once

void RegisterUserCommands();
