// ListImageCommands: hierarchical lists written into blobs as images and read back as new lists.
#pragma once

void RegisterListImageCommands();
