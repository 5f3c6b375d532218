// Files by handle, as DOS opens them, and the names and blocks of memory
// that go with them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_claim.h"

namespace platform::dos {

using Handle = int;  // 0 means no file
constexpr int BlockSize = 65534;

Handle openRead(const std::string& name);   // binary, read-only; 0 on failure
Handle createFile(const std::string& name);  // create or truncate, read-write; 0 on failure
int readBytes(Handle handle, void* buffer, int count);         // bytes read, 0 at the end, -1 on error
int writeBytes(Handle handle, const void* buffer, int count);  // bytes written, -1 on error
bool seekTo(Handle handle, std::int32_t offset);
std::int32_t fileLength(Handle handle);  // -1 on error
std::optional<FileIdentity> fileIdentity(Handle handle);  // nothing for a handle that is not open
bool flushToDisk(Handle handle);
void closeFile(Handle handle);
bool deleteFile(const std::string& name);
bool renameFile(const std::string& from, const std::string& to);  // fails when `to` exists

// Why a name does or does not open, for a message that says so.
enum class NameStatus {
  Opens,         // a file that opens for reading
  CannotOpen,    // an entry that is there but does not open: a directory, a device or a pipe, a file
                 // that may not be read, a link that leads out of the drive or to nothing
  Missing,       // nothing is there, and a file can be created under the name
  CannotCreate,  // nothing is there, and no file can be: no such drive or directory, a name DOS
                 // refuses, a directory that may not be written
};
NameStatus nameStatus(const std::string& name);

// True when the existing file may be read but not changed: its owner has
// taken its write permission away (the DOS read-only attribute), this user
// may not write it, or its directory refuses what every change does, make
// a new file beside it and put that in its place (a directory without
// write permission, or one with the sticky bit that keeps others' files
// from being replaced).
bool isReadOnly(const std::string& name);

// "TMP", a decimal counter and ".$$$", naming no existing file in the
// current directory.
std::string temporaryName();

// `blocks` 65534-byte blocks in one, or nullptr when memory runs out.
std::unique_ptr<std::uint8_t[]> allocateBlock(int blocks = 1);

}  // namespace platform::dos
