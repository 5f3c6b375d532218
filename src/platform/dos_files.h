// Files by handle, as DOS opens them, and the names and blocks of memory
// that go with them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::dos {

using Handle = int;  // 0 means no file
constexpr int BlockSize = 65534;

Handle openRead(const std::string& name);   // binary, read-only; 0 on failure
Handle createFile(const std::string& name);  // create or truncate, read-write; 0 on failure
int readBytes(Handle handle, void* buffer, int count);         // bytes read, 0 at the end, -1 on error
int writeBytes(Handle handle, const void* buffer, int count);  // bytes written, -1 on error
bool seekTo(Handle handle, std::int32_t offset);
std::int32_t fileLength(Handle handle);  // -1 on error
bool flushToDisk(Handle handle);
void closeFile(Handle handle);
bool deleteFile(const std::string& name);
bool renameFile(const std::string& from, const std::string& to);  // fails when `to` exists

// "TMP", a decimal counter and ".$$$", naming no existing file in the
// current directory.
std::string temporaryName();

// A 65534-byte block, or nullptr when memory runs out.
std::unique_ptr<std::uint8_t[]> allocateBlock();

}  // namespace platform::dos
