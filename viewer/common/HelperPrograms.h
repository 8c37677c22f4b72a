// The helper programs the viewer runs as child processes (marlinex-jet, marlinex-metafile), so that a
// library that crashes or runs away on a damaged file cannot take the viewer with it.
#pragma once

#include <QString>

namespace HelperPrograms {

// Where the helper called name is: beside the executable in the build, in lib/marlinex of an installation,
// in the build's program folder for test executables.
QString Path(const QString& name);

} // namespace HelperPrograms
