// Whole files in and out of memory, as the data-file loaders and savers use them.
// ReadWholeFile caps what it reads; WriteFileSafely never leaves a half-written file:
// it writes a temporary file in the target's folder and renames it over the target
// only when every byte has been written and flushed to the disk. Callable from any
// thread; two callers writing the same file at once are the callers' concern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The bytes of the regular file at path; nullopt when it cannot be opened or read, is
// not a regular file (a folder, a pipe, a device) or holds more than maxBytes bytes.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::size_t maxBytes);

// Replaces the file at path with data, or creates it. False when the file exists but
// may not be written, or when the folder, the disk or the rename refuses; the old file
// then stays as it was and no temporary file is left behind. A replaced file keeps its
// permission bits; a new one gets 0666 less the process's umask.
bool WriteFileSafely(const std::string& path, std::span<const std::uint8_t> data);
