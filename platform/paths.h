// The game's folders.
//
// The bundle folder holds what ships with the game (built from assets/).
// The data folder holds what the game writes: "Documents" (settings, the
// "Upgrade" tree of updated files) and "Library/Caches" (downloads). Files
// the game parses are looked up under Documents/Upgrade first, then in the
// bundle, so an update always wins over what shipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

void SetBundleDir(const std::string& dir);
void SetDataDir(const std::string& dir);
const std::string& BundleDir();
const std::string& DataDir();

// The default data folder: $XDG_DATA_HOME/lanebeat, else
// $HOME/.local/share/lanebeat.
std::string DefaultDataDir();

// Creates Documents, Documents/Upgrade and Library/Caches under the data
// folder; false (with a log line) when one cannot be made.
bool EnsureDataFolders();

// True when `name` can be used as one path component taken from outside:
// not empty, no '/', no '\\', not "." or "..", no NUL.
bool IsSafeComponent(std::string_view name);
// True when `rel` is a relative path whose every component is safe.
bool IsSafeRelativePath(std::string_view rel);

// A regular file (not a folder); the file-or-folder test is FileExists
// of platform/services.h.
bool IsRegularFile(const std::string& path);
bool DirExists(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool MakeDirs(const std::string& path);
// Writes the bytes to `path` through a temporary file renamed over it, so
// a failed write never leaves a half file; false when it failed.
bool WriteWholeFile(const std::string& path, const void* data, size_t size);
// Reads the whole file at `path` in one read; false (and `out` empty) when
// it cannot be opened, sized or read, or is larger than `maxBytes`. The
// caller logs: what a missing file means is its own to say.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out, size_t maxBytes = SIZE_MAX);
bool ReadWholeFile(const std::string& path, std::string* out, size_t maxBytes = SIZE_MAX);
// The same into storage of exactly the file's size, not filled first (for
// large tables read once).
bool ReadWholeFile(const std::string& path, std::unique_ptr<uint8_t[]>* out, size_t* size,
                   size_t maxBytes = SIZE_MAX);

}  // namespace lb

// Folder accessors under the names the game uses (no trailing separator).
std::string GetBundlePath();
std::string GetDocumentsPath();
std::string GetCachesPath();
// The path of `name` under Documents/Upgrade.
std::string GetUpgradePath(const std::string& name);
// Documents/Upgrade/<name> when that file exists, else <bundle>/<name>.
// An absolute name is returned unchanged.
std::string ResolveResourcePath(const std::string& name);
