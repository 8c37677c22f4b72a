// Converts a Windows metafile (WMF through libwmf, EMF through libemf2svg) into an SVG document whose width
// and height are the drawing's natural size in pixels. The libraries are not safe to run beside the viewer
// (libemf2svg shuts fontconfig down, neither is hardened against damaged files), so only the helper program
// marlinex-metafile calls this.
#pragma once

#include <string>
#include <string_view>

namespace MetafileSvg {

// LibraryUnavailable: libwmf does not start (it needs its fonts, which Debian only recommends).
enum class Status { Drawn, NotMetafile, Undrawable, LibraryUnavailable };

struct Result {
    Status status = Status::Undrawable;
    std::string svg;     // when drawn
    std::string error;   // why not, in a few English words, for the helper's message
};

Result Convert(std::string_view bytes);

} // namespace MetafileSvg
