#include "pictures/convert/MetafileSvg.h"

#include "pictures/MetafileHeader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <memory>

extern "C" {
#include <emf2svg.h>
}
#include <libwmf/api.h>
#include <libwmf/ipa.h>
#include <libwmf/svg.h>

namespace MetafileSvg {
namespace {

using MetafileHeader::Kind;

using MetafileHeader::Long;
using MetafileHeader::SignedWord;
using MetafileHeader::Word;

Result Failed(const char* why) { return Result{Status::Undrawable, {}, why}; }
Result Drawn(std::string svg) { return Result{Status::Drawn, std::move(svg), {}}; }

// ---- WMF text: the bytes of a text record are in the character set of the font that draws them.

// The iconv name of a font's character set (LOGFONT lfCharSet); Symbol fonts are mapped separately.
const char* CharsetEncoding(int charset)
{
    switch (charset) {
    case 128: return "CP932";     // SHIFTJIS
    case 129: return "CP949";     // HANGUL
    case 130: return "JOHAB";
    case 134: return "GBK";       // GB2312 fonts carry GBK text
    case 136: return "BIG5";      // CHINESEBIG5
    case 161: return "CP1253";    // GREEK
    case 162: return "CP1254";    // TURKISH
    case 163: return "CP1258";    // VIETNAMESE
    case 177: return "CP1255";    // HEBREW
    case 178: return "CP1256";    // ARABIC
    case 186: return "CP1257";    // BALTIC
    case 204: return "CP1251";    // RUSSIAN
    case 222: return "CP874";     // THAI
    case 238: return "CP1250";    // EASTEUROPE
    case 255: return "CP437";     // OEM
    default: return "CP1252";     // ANSI, DEFAULT, and whatever else: Western text is the likeliest
    }
}

void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) out += char(c);
    else if (c < 0x800) { out += char(0xC0 | c >> 6); out += char(0x80 | (c & 0x3F)); }
    else { out += char(0xE0 | c >> 12); out += char(0x80 | (c >> 6 & 0x3F)); out += char(0x80 | (c & 0x3F)); }
}

// The Symbol font's code points 0x20..0xFF as Unicode (Greek letters, mathematical signs); 0 where none.
uint32_t SymbolToUnicode(unsigned char c)
{
    static const uint16_t kLow[] = {   // 0x20 .. 0x7F
        0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C,
        0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039,
        0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6,
        0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3,
        0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0xF8E5,
        0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC,
        0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6,
        0x007B, 0x007C, 0x007D, 0x223C, 0x0000};
    static const uint16_t kHigh[] = {  // 0xA0 .. 0xFF
        0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190,
        0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260,
        0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205,
        0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9,
        0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA,
        0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8,
        0x23A9, 0x23AA, 0x0000, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5,
        0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x0000};
    if (c >= 0x20 && c < 0x80) return kLow[c - 0x20];
    if (c >= 0xA0) return kHigh[c - 0xA0];
    return 0;
}

bool IsSymbolFont(const wmfFont* font)
{
    if (!font) return false;
    if (font->lfCharSet == 2) return true;   // SYMBOL_CHARSET
    const char* face = font->lfFaceName;
    return face && (strcasecmp(face, "Symbol") == 0);
}

std::string Decode(const char* text, const wmfFont* font)
{
    std::string utf8;
    if (IsSymbolFont(font)) {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
            if (const uint32_t c = SymbolToUnicode(*p)) AppendUtf8(utf8, c);
        return utf8;
    }
    const int charset = font ? font->lfCharSet : 0;
    iconv_t cd = iconv_open("UTF-8", CharsetEncoding(charset));
    if (cd == iconv_t(-1)) cd = iconv_open("UTF-8", "CP1252");
    std::string in(text);
    char* inPtr = in.data();
    size_t inLeft = in.size();
    while (inLeft > 0) {
        char buffer[256];
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        utf8.append(buffer, size_t(outPtr - buffer));
        if (done == size_t(-1) && errno != E2BIG) {   // a byte the set does not have: skip it
            ++inPtr;
            --inLeft;
        }
    }
    iconv_close(cd);
    return utf8;
}

// Text as SVG character data: XML's reserved characters escaped, control characters (not allowed) dropped.
std::string XmlText(const std::string& utf8)
{
    std::string out;
    for (const char c : utf8) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
    return out;
}

bool IsDoubleByteCharset(int charset) { return charset == 128 || charset == 129 || charset == 130 || charset == 134 || charset == 136; }

// The first byte of a two-byte character in the East Asian sets (Shift-JIS leaves 0xA1..0xDF single).
bool IsLeadByte(unsigned char c, int charset)
{
    if (charset == 128) return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    return c >= 0x81 && c <= 0xFE;
}

// libwmf writes a text record's bytes into the SVG as they are; hand it UTF-8 instead. Text with a spacing
// array comes one byte at a time, which would split a two-byte character: its first byte waits for its second.
struct TextState {
    void (*draw)(wmfAPI*, wmfDrawText_t*) = nullptr;
    bool pending = false;
    wmfDrawText_t lead{};
    std::string leadByte;
};
TextState textState;

void DrawDecoded(wmfAPI* api, wmfDrawText_t* text, const std::string& bytes)
{
    std::string utf8 = XmlText(Decode(bytes.c_str(), text->dc ? text->dc->font : nullptr));
    if (utf8.empty()) return;
    char* original = text->str;
    text->str = utf8.data();
    textState.draw(api, text);
    text->str = original;
}

void DrawUtf8Text(wmfAPI* api, wmfDrawText_t* text)
{
    if (!text || !text->str) return;
    const wmfFont* font = text->dc ? text->dc->font : nullptr;
    const int charset = font ? font->lfCharSet : 0;
    std::string bytes(text->str);
    if (textState.pending) {
        textState.pending = false;
        if (textState.lead.dc == text->dc && !bytes.empty()) {
            wmfDrawText_t lead = textState.lead;
            DrawDecoded(api, &lead, textState.leadByte + bytes.substr(0, 1));
            bytes.erase(0, 1);
            if (bytes.empty()) return;
        }
    }
    if (bytes.size() == 1 && IsDoubleByteCharset(charset) && IsLeadByte(static_cast<unsigned char>(bytes[0]), charset)) {
        textState.pending = true;
        textState.lead = *text;
        textState.leadByte = bytes;
        return;
    }
    DrawDecoded(api, text, bytes);
}

// ---- WMF frame: where the picture's frame lies in the coordinates libwmf plays into.

struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    bool Empty() const { return !(Width() > 0 && Height() > 0); }
    Rect Normalized() const { return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)}; }
};

enum MapMode { MM_TEXT_ = 1, MM_LOMETRIC_, MM_HIMETRIC_, MM_LOENGLISH_, MM_HIENGLISH_, MM_TWIPS_, MM_ISOTROPIC_, MM_ANISOTROPIC_ };

// What the records set up before the first one that draws.
struct Setup {
    int mapMode = 0;   // 0: none set
    bool hasWindowOrg = false, hasWindowExt = false, hasViewportExt = false;
    double windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
    double viewportWidth = 1024, viewportHeight = 1024;   // libwmf's default
};

bool IsStateRecord(uint32_t function)
{
    switch (function) {
    case 0x0102: case 0x0103: case 0x0104: case 0x0105: case 0x0106: case 0x0107: case 0x0108: case 0x012E:
    case 0x0201: case 0x0209: case 0x020A: case 0x020B: case 0x020C: case 0x020D: case 0x020E: case 0x0231:
    case 0x0149: case 0x001E: case 0x0127: case 0x012D: case 0x01F0: case 0x02FA: case 0x02FB: case 0x02FC:
    case 0x00F7: case 0x0142: case 0x01F9: case 0x0626: case 0x0035: case 0x0234:
        return true;
    default:
        return false;
    }
}

Setup ReadSetup(std::string_view b, size_t start)
{
    Setup s;
    if (b.size() < start + 18) return s;
    size_t at = start + Word(b, start + 2) * 2;
    while (at + 6 <= b.size()) {
        const uint32_t words = Long(b, at), function = Word(b, at + 4);
        if (words < 3 || function == 0 || at + size_t(words) * 2 > b.size()) break;
        if (!IsStateRecord(function)) break;
        const size_t p = at + 6;
        const bool twoParams = words >= 5;
        if (function == 0x0103 && words >= 4) s.mapMode = int(Word(b, p));
        else if (function == 0x020B && twoParams && !s.hasWindowOrg) {   // y, x
            s.hasWindowOrg = true;
            s.windowY = SignedWord(b, p);
            s.windowX = SignedWord(b, p + 2);
        } else if (function == 0x020C && twoParams && !s.hasWindowExt) {
            s.hasWindowExt = true;
            s.windowHeight = SignedWord(b, p);
            s.windowWidth = SignedWord(b, p + 2);
        } else if (function == 0x020E && twoParams && !s.hasViewportExt) {
            s.hasViewportExt = true;
            s.viewportHeight = SignedWord(b, p);
            s.viewportWidth = SignedWord(b, p + 2);
        }
        at += size_t(words) * 2;
    }
    return s;
}

// Points per logical unit in the fixed mapping modes (libwmf plays into points).
double PointsPerUnit(int mapMode, int placeableInch)
{
    switch (mapMode) {
    case MM_TEXT_: return 1;
    case MM_LOMETRIC_: return 72 / 254.0;
    case MM_HIMETRIC_: return 72 / 2540.0;
    case MM_LOENGLISH_: return 0.72;
    case MM_HIENGLISH_: return 0.072;
    case MM_TWIPS_: return 0.05;
    default: return placeableInch > 0 ? 72.0 / placeableInch : 1;
    }
}

// The frame in libwmf's device coordinates: the window the records set (mapped onto the viewport in the
// scalable modes), else the placeable header's frame. Empty when the file says neither.
Rect DeviceFrame(std::string_view b, bool placeable)
{
    const size_t start = placeable ? 22 : 0;
    const Setup s = ReadSetup(b, start);
    const int mode = s.mapMode ? s.mapMode : (placeable ? 0 : MM_TEXT_);
    if ((mode == MM_ISOTROPIC_ || mode == MM_ANISOTROPIC_)) {
        if (!s.hasWindowExt || s.windowWidth == 0 || s.windowHeight == 0) return {};
        return Rect{0, 0, s.viewportWidth, s.viewportHeight}.Normalized();
    }
    const int inch = placeable ? int(Word(b, 14)) : 0;
    const double unit = PointsPerUnit(mode, inch);
    Rect logical;
    if (placeable) logical = {double(SignedWord(b, 6)), double(SignedWord(b, 8)), double(SignedWord(b, 10)), double(SignedWord(b, 12))};
    else if (s.hasWindowExt) logical = {s.windowX, s.windowY, s.windowX + s.windowWidth, s.windowY + s.windowHeight};
    else return {};
    return Rect{(logical.left - s.windowX) * unit, (logical.top - s.windowY) * unit, (logical.right - s.windowX) * unit,
                (logical.bottom - s.windowY) * unit}
        .Normalized();
}

// A standard WMF's natural size: its window in pixels at 96 per inch, else the drawn extent.
void StandardSize(std::string_view b, const Rect& scanned, int& width, int& height)
{
    const Setup s = ReadSetup(b, 0);
    double w = std::abs(s.windowWidth), h = std::abs(s.windowHeight);
    if (!s.hasWindowExt || w == 0 || h == 0) {
        // libwmf's scan is in points in the fixed modes, in logical units (pixels) otherwise.
        const int mode = s.mapMode ? s.mapMode : MM_TEXT_;
        const double scale = (mode == MM_TEXT_ || mode >= MM_ISOTROPIC_) ? 1 : 96.0 / 72.0;
        w = scanned.Width() * scale;
        h = scanned.Height() * scale;
    } else if (s.mapMode >= MM_LOMETRIC_ && s.mapMode <= MM_TWIPS_) {
        w *= PointsPerUnit(s.mapMode, 0) * 96 / 72;
        h *= PointsPerUnit(s.mapMode, 0) * 96 / 72;
    }
    width = int(std::lround(w));
    height = int(std::lround(h));
}

double OverlapShare(const Rect& ink, const Rect& frame)
{
    const double w = std::min(ink.right, frame.right) - std::max(ink.left, frame.left);
    const double h = std::min(ink.bottom, frame.bottom) - std::max(ink.top, frame.top);
    const double area = ink.Width() * ink.Height();
    if (w <= 0 || h <= 0 || area <= 0) return 0;
    return w * h / area;
}

// The drawn extent grown to the frame's proportions around its centre, so it fits the frame undistorted.
Rect FitToProportions(const Rect& r, double width, double height)
{
    Rect out = r;
    const double want = width / height;
    if (r.Width() / r.Height() < want) {
        const double grow = (r.Height() * want - r.Width()) / 2;
        out.left -= grow;
        out.right += grow;
    } else {
        const double grow = (r.Width() / want - r.Height()) / 2;
        out.top -= grow;
        out.bottom += grow;
    }
    return out;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Pens thinner than a pixel (GDI's zero-width pens draw one pixel wide) are drawn one pixel wide.
void WidenHairlines(std::string& svg)
{
    constexpr std::string_view key = "stroke-width:";
    for (size_t at = svg.find(key); at != std::string::npos; at = svg.find(key, at + 1)) {
        const size_t start = at + key.size();
        const size_t end = svg.find_first_of(";\"", start);
        if (end == std::string::npos) break;
        if (std::strtod(svg.c_str() + start, nullptr) < 1.0) svg.replace(start, end - start, "1");
    }
}

// libwmf leaves a polyline's fill to SVG's default, black; a GDI polyline is never filled.
std::string TidyWmfSvg(std::string svg)
{
    ReplaceAll(svg, "<polyline ", "<polyline fill=\"none\" ");
    // libwmf halves every fill under a transparent background mode, which in GDI only leaves the gaps of
    // hatches and dashes unpainted.
    ReplaceAll(svg, "fill-opacity:0.5;", "fill-opacity:1.0;");
    WidenHairlines(svg);
    return svg;
}

struct WmfApi {
    wmfAPI* api = nullptr;
    ~WmfApi() { if (api) wmf_api_destroy(api); }   // frees everything libwmf allocated
};

Result ConvertWmf(std::string_view bytes, const MetafileHeader::Header& header)
{
    const bool placeable = header.kind == Kind::PlaceableWmf;
    if (placeable && header.width == 0) return Failed("the metafile's frame is empty or damaged");

    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    WmfApi w;
    if (wmf_api_create(&w.api, flags, &options) != wmf_E_None)
        return Result{Status::LibraryUnavailable, {}, "libwmf does not start without its fonts (the package fonts-urw-base35)"};
    auto* functions = static_cast<wmfFunctionReference*>(w.api->function_reference);
    textState = TextState{};
    textState.draw = functions->draw_text;
    functions->draw_text = DrawUtf8Text;

    // libwmf allocates a buffer for the longest record the header claims before it reads any; no record is
    // longer than the file.
    const size_t standardHeader = placeable ? 22 : 0;
    if (uint64_t(Long(bytes, standardHeader + 12)) * 2 > bytes.size()) return Failed("the WMF header is damaged");

    std::string input(bytes);   // libwmf reads from a mutable buffer
    if (wmf_mem_open(w.api, reinterpret_cast<unsigned char*>(input.data()), long(input.size())) != wmf_E_None)
        return Failed("the WMF header is damaged");
    wmfD_Rect scannedBox;
    if (wmf_scan(w.api, 0, &scannedBox) != wmf_E_None) return Failed("the WMF records are damaged");
    const Rect scanned{scannedBox.TL.x, scannedBox.TL.y, scannedBox.BR.x, scannedBox.BR.y};
    if (scanned.Empty()) return Failed("the metafile draws nothing");

    int width = header.width, height = header.height;
    if (!placeable) StandardSize(bytes, scanned, width, height);
    if (width < 1 || height < 1 || width > MetafileHeader::kMaxPixels || height > MetafileHeader::kMaxPixels)
        return Failed("the metafile's size is empty or absurd");

    // The frame the records declare, unless what is drawn falls mostly outside it; then the drawn extent,
    // as libwmf's own converters take it, fitted into the frame.
    Rect box = DeviceFrame(bytes, placeable);
    if (box.Empty() || OverlapShare(scanned, box) < 0.5) box = FitToProportions(scanned, width, height);

    wmf_svg_t* device = WMF_SVG_GetData(w.api);
    device->out = wmf_stream_create(w.api, nullptr);
    device->Description = nullptr;
    device->flags |= WMF_SVG_INLINE_IMAGES;   // pictures inside the drawing as data, not files beside it
    device->bbox.TL.x = float(box.left);
    device->bbox.TL.y = float(box.top);
    device->bbox.BR.x = float(box.right);
    device->bbox.BR.y = float(box.bottom);
    device->width = unsigned(width);
    device->height = unsigned(height);
    const bool played = wmf_play(w.api, 0, &scannedBox) == wmf_E_None;
    char* buffer = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(w.api, device->out, &buffer, &length);
    wmf_mem_close(w.api);
    if (!played || !buffer || length == 0) return Failed("the WMF records cannot be drawn");
    return Drawn(TidyWmfSvg(std::string(buffer, length)));
}

// An EMF+ file says in its first comment record whether it also carries every drawing as plain EMF records
// (a dual file). Those are what libemf2svg draws fully; its EMF+ support is partial, so it is used only
// for files that have nothing else.
bool OnlyEmfPlus(std::string_view b)
{
    constexpr uint32_t kComment = 70, kEmfPlus = 0x2B464D45, kPlusHeader = 0x4001;
    size_t at = Long(b, 4);
    for (int records = 0; at + 24 <= b.size() && records < 16; ++records) {
        const uint32_t type = Long(b, at), size = Long(b, at + 4);
        if (size < 8 || size > b.size() - at) break;
        if (type == kComment && size >= 24 && Long(b, at + 12) == kEmfPlus && Word(b, at + 16) == kPlusHeader)
            return (Word(b, at + 18) & 1) == 0;
        at += size;
    }
    return false;
}

Result ConvertEmf(std::string_view bytes, const MetafileHeader::Header& header)
{
    if (header.width == 0) return Failed("the metafile's frame is empty or damaged");
    std::string input(bytes);   // libemf2svg reads from a mutable buffer
    generatorOptions options{};
    options.nameSpace = nullptr;   // with a prefix, libemf2svg closes some elements without it
    options.verbose = false;
    options.emfplus = OnlyEmfPlus(bytes);
    options.svgDelimiter = true;
    options.imgWidth = header.width;
    options.imgHeight = header.height;
    char* out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(input.data(), input.size(), &out, &length, &options);
    std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
    if (!ok || !out || length == 0) return Failed("the EMF records cannot be drawn");
    return Drawn(std::string(out, length));
}

} // namespace

Result Convert(std::string_view bytes)
{
    const MetafileHeader::Header header = MetafileHeader::Read(bytes);
    switch (header.kind) {
    case Kind::PlaceableWmf:
    case Kind::StandardWmf: return ConvertWmf(bytes, header);
    case Kind::Emf: return ConvertEmf(bytes, header);
    case Kind::None: break;
    }
    return Result{Status::NotMetafile, {}, "not a Windows metafile"};
}

} // namespace MetafileSvg
