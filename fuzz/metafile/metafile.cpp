// WMF and EMF to vectors, as the helper program marlinex-metafile converts them for the viewer: the converter
// libraries (libwmf, libemf2svg) run here in the fuzzer's own process, under the sanitizers, and what they
// draw is read back as the viewer reads it (an SVG document of the drawing's size).
#include "pictures/convert/MetafileSvg.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const MetafileSvg::Result result = MetafileSvg::Convert(std::string_view(reinterpret_cast<const char*>(data), size));
    if (result.status != MetafileSvg::Status::Drawn) {
        if (result.error.empty()) {
            std::fprintf(stderr, "metafile: a metafile refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    QSvgRenderer renderer(QByteArray::fromRawData(result.svg.data(), qsizetype(result.svg.size())));
    (void)renderer.defaultSize();
    return 0;
}
