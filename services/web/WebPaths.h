// WebPaths: a URL's path turned into a file of the web folder, and a name's kinds and type by its
// suffix. Every path is resolved inside the web folder after its links are followed: "..", empty
// and "." elements, NUL bytes, backslashes and links that lead outside are refused (not found).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>

// The real path of the file, or an empty text with kWebNotFound in *error.
std::string ResolveWebPath(const std::string& webFolder, const std::string& path, int16_t* error);
// Whether the path names a folder beneath the web folder, by the same resolution.
bool IsWebSubFolder(const std::string& webFolder, const std::string& path);
// The file's bytes (at most 64 MB) and date, read from the one descriptor the resolution opened;
// false with kWebNotFound or kWebNoMemory in *error.
bool ReadWebFile(const std::string& webFolder, const std::string& path, std::string* real, std::string* data,
                 time_t* modified, int16_t* error);
uint16_t GetSuffixKind(const std::string& path, std::string* mimeType);

// Whether the path names a file of the web folder, by the same resolution.
bool FileExistsInWebFolder(const std::string& webFolder, const std::string& path);
// A name a method gives for a file of the web folder, as a path from the folder's root: one that
// begins with "/" is taken from the root, any other in the given folder (relative to the root).
std::string MakeRelativeWebPath(const std::string& name, const std::string& currentFolder);
// The running server's web folder, without a final "/" (empty when it has none).
std::string GetWebFolderPath();
// A path of the web folder's files (already decoded) as a file path: the web folder and the path.
std::string MakeLocalPath(const std::string& path);

// A file of the web folder too large to be read whole: kept open and read piece by piece as it is
// sent (not mapped: a file cut short while mapped would fault the server). Closed when it goes.
class StreamedWebFile {
 public:
  StreamedWebFile() = default;
  StreamedWebFile(StreamedWebFile&& other) noexcept { *this = std::move(other); }
  StreamedWebFile& operator=(StreamedWebFile&& other) noexcept;
  StreamedWebFile(const StreamedWebFile&) = delete;
  StreamedWebFile& operator=(const StreamedWebFile&) = delete;
  ~StreamedWebFile() { Close(); }
  bool IsOpen() const { return fFd >= 0; }
  int64_t Size() const { return fSize; }
  // Up to length bytes from the offset; the count read, 0 at the end or when the file shrank, -1 on
  // an error.
  int64_t Read(int64_t offset, char* data, size_t length) const;
  // Up to length bytes from the offset put on the socket by the kernel, never copied through the
  // program; as Read, with -1 and errno EAGAIN while the socket is full.
  int64_t SendTo(int socket, int64_t offset, size_t length) const;
  void Close();

 private:
  friend bool OpenStreamedWebFile(const std::string&, const std::string&, StreamedWebFile*, std::string*, time_t*,
                                  int16_t*);
  int fFd = -1;
  int64_t fSize = 0;
};
// Opens the file the path names, by the same resolution; false with kWebNotFound.
bool OpenStreamedWebFile(const std::string& webFolder, const std::string& path, StreamedWebFile* file,
                         std::string* real, time_t* modified, int16_t* error);
