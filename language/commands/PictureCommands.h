// PictureCommands: picture files read and written, thumbnails, pictures to and from blobs in the
// exchange formats, and the picture codecs (answered as without them).
#pragma once

void RegisterPictureCommands();
