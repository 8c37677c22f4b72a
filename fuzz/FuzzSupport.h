// What the fuzz targets share: the readers under test take file paths, so each input is written to a file
// in a private folder first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

// A folder of this process's own (in /dev/shm when there is one, so writing costs no disk), removed at exit.
const std::string& Folder();

// Writes the input into Folder()/name, replacing what was there, and returns the file's path.
std::string WriteFile(const std::string& name, const uint8_t* data, size_t size);

// Every file and folder inside Folder() whose name starts with prefix (what a reader left behind).
size_t CountEntries(const std::string& prefix);

} // namespace Fuzz
