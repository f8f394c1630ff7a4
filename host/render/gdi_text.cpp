#include "render/gdi_text.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/host_error.h"
#include "render/gauge_renderer.h"
#include "render/segment_readouts.h"

namespace gaugehost::inline render {

namespace {

// The face every readout names; a system that has it draws the readouts in it.
constexpr const char* kReadoutFamily = "Quartz";

int CALLBACK noteFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool systemHasFamily(const char* family) {
    const GdiContext context;
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(wanted.lfFaceName, family, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExA(context.dc(), &wanted, noteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The segment faces the bench carries in fonts\ beside gaugehost.exe, loaded once for this
// process alone (nothing is installed on the system). Throws HostError naming a file that is missing.
void loadSegmentFaces() {
    static const bool loaded = [] {
        std::wstring program(MAX_PATH, L'\0');
        program.resize(GetModuleFileNameW(nullptr, program.data(), MAX_PATH));
        const std::filesystem::path folder = std::filesystem::path(program).parent_path() / "fonts";
        for (const char* file : {segment_font::kDigitsFile, segment_font::kLettersFile}) {
            const std::filesystem::path font = folder / file;
            if (AddFontResourceExW(font.c_str(), FR_PRIVATE, nullptr) == 0) {
                throw HostError("cannot load the font " + font.string() + " (it ships in the bench's fonts folder)");
            }
        }
        return true;
    }();
    (void)loaded;
}

std::unique_ptr<ReadoutFace> platformReadouts() {
    if (readoutsInOwnFont()) return std::make_unique<GdiReadouts>();
    loadSegmentFaces();
    return std::make_unique<SegmentReadouts>(std::make_unique<GdiFace>(segment_font::kDigitsFamily),
                                             std::make_unique<GdiFace>(segment_font::kLettersFamily));
}

}  // namespace

bool readoutsInOwnFont() {
    static const bool installed = systemHasFamily(kReadoutFamily);
    return installed;
}

ReadoutLikeness readoutLikeness() { return readoutsInOwnFont() ? ReadoutLikeness::OtherFace : ReadoutLikeness::EdgesDiffer; }

GaugeRenderer::GaugeRenderer()
    : GaugeRenderer(platformReadouts(), [] { return std::make_unique<GdiFace>(GdiFace::kLabels); }) {}

namespace {

// GDI's grey glyph bitmaps (GGO_GRAY8_BITMAP) count coverage in 65 levels.
constexpr int kGreyLevels = 64;

// A top-down 32-bit DIB section, selected into the context while it lives; black where nothing is drawn.
class DibSection {
public:
    DibSection(HDC dc, int width, int height) : dc_(dc) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down: row 0 first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        if (bitmap_ == nullptr) throw HostError("GDI cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " bitmap");
        previous_ = SelectObject(dc, bitmap_);
        std::memset(bits_, 0, static_cast<std::size_t>(width) * height * 4);
    }
    ~DibSection() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
    }
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    // Blue, green, red and an unused byte a pixel.
    const std::uint8_t* bits() const {
        GdiFlush();  // GDI may batch its drawing; the pixels are read straight from memory
        return static_cast<const std::uint8_t*>(bits_);
    }

private:
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    void* bits_ = nullptr;
};

int textWidth(HDC dc, std::string_view text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

}  // namespace

GdiContext::GdiContext() : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_ == nullptr) throw HostError("GDI cannot make a drawing context");
}

GdiContext::~GdiContext() {
    if (font_ != nullptr) {
        SelectObject(dc_, firstFont_);
        DeleteObject(font_);
    }
    DeleteDC(dc_);
}

void GdiContext::selectFont(const std::string& face, int height, int weight, int characterSet) {
    HFONT font = CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, static_cast<DWORD>(characterSet), OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    if (font == nullptr) throw HostError("GDI cannot make the font \"" + face + "\" at " + std::to_string(height) + " pixels");
    HGDIOBJ previous = SelectObject(dc_, font);
    if (font_ == nullptr) {
        firstFont_ = previous;
    } else {
        DeleteObject(font_);
    }
    font_ = font;
}

void GdiReadouts::draw(Image& box, const gauge::StringElement& element, std::string_view text,
                       const std::function<Rgba(std::size_t)>& colourOf) {
    HDC dc = context_.dc();
    const int width = box.width(), height = box.height();
    // The font's cell as high as the box, narrowed when the element's longest text would not fit across.
    const std::string face = fontNameOf(element);
    context_.selectFont(face, height, element.fontWeight, element.characterSet);
    // No text is wider than a pixel a character: a maximum beyond the box's width measures no more.
    const int characters = std::min(std::max({element.maxCharacters, static_cast<int>(text.size()), 1}), std::max(width, 1));
    const std::string longest(static_cast<std::size_t>(characters), '8');
    if (const int across = textWidth(dc, longest); across > width) {
        context_.selectFont(face, std::max(height * width / across, 1), element.fontWeight, element.characterSet);
    }

    // White on black: each pixel's green is the text's coverage there.
    DibSection canvas(dc, width, height);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    // The module's flags as they are, but for the two that would not draw here: DT_CALCRECT only
    // measures, and DT_MODIFYSTRING writes an ellipsis into the text, which is the renderer's.
    const UINT flags = element.textFormatFlags & ~static_cast<UINT>(DT_CALCRECT | DT_MODIFYSTRING);
    RECT area{0, 0, width, height};
    DrawTextA(dc, text.data(), static_cast<int>(text.size()), &area, flags);

    // Each column takes the colour of the character whose cell holds it, the cells where DrawText
    // put them: from the left, centred or from the right, as its flags say.
    std::vector<int> ends(text.size());
    SIZE extent{};
    GetTextExtentExPointA(dc, text.data(), static_cast<int>(text.size()), 0, nullptr, ends.data(), &extent);
    int start = 0;
    if ((flags & DT_CENTER) != 0) {
        start = (width - extent.cx) / 2;
    } else if ((flags & DT_RIGHT) != 0) {
        start = width - extent.cx;
    }
    const std::uint8_t* bits = canvas.bits();
    for (int x = 0; x < width; ++x) {
        const auto cell = std::upper_bound(ends.begin(), ends.end(), x - start);
        const Rgba colour = colourOf(std::min<std::size_t>(static_cast<std::size_t>(cell - ends.begin()), text.size() - 1));
        for (int y = 0; y < height; ++y) {
            const std::uint8_t coverage = bits[(static_cast<std::size_t>(y) * width + x) * 4 + 1];
            if (coverage != 0) box.blend(x, y, colour, coverage);
        }
    }
}

GdiFace::GdiFace(std::string face) : face_(std::move(face)) { setPixelSize(12); }

void GdiFace::setPixelSize(int pixels) {
    // A negative height asks for the em height, as FreeType's pixel size does.
    context_.selectFont(face_, -std::max(pixels, 1), FW_NORMAL, DEFAULT_CHARSET);
}

int GdiFace::advance(std::string_view text) { return textWidth(context_.dc(), text); }

namespace {

// The glyph's metrics and, with `coverage`, its grey bitmap in GDI's 65 levels, rows four-byte aligned.
GLYPHMETRICS glyphOf(HDC dc, char character, std::vector<std::uint8_t>* coverage) {
    static constexpr MAT2 kUpright{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics{};
    const UINT code = static_cast<unsigned char>(character);
    const UINT format = coverage != nullptr ? GGO_GRAY8_BITMAP : GGO_METRICS;
    const DWORD size = GetGlyphOutlineA(dc, code, format, &metrics, 0, nullptr, &kUpright);
    if (size == GDI_ERROR) throw HostError("GDI cannot draw the character " + std::to_string(code));
    if (coverage != nullptr) {
        coverage->assign(size, 0);
        if (size > 0 && GetGlyphOutlineA(dc, code, format, &metrics, size, coverage->data(), &kUpright) == GDI_ERROR) {
            throw HostError("GDI cannot draw the character " + std::to_string(code));
        }
    }
    return metrics;
}

}  // namespace

std::pair<int, int> GdiFace::inkRows(char character) {
    const GLYPHMETRICS metrics = glyphOf(context_.dc(), character, nullptr);
    const int top = -metrics.gmptGlyphOrigin.y;
    return {top, top + static_cast<int>(metrics.gmBlackBoxY)};
}

TextFace::Glyph GdiFace::glyph(char character) {
    const GLYPHMETRICS metrics = glyphOf(context_.dc(), character, &coverage_);
    Glyph glyph{.left = metrics.gmptGlyphOrigin.x, .top = metrics.gmptGlyphOrigin.y, .width = 0, .rows = 0, .pitch = 0,
                .coverage = nullptr, .advance = static_cast<long>(metrics.gmCellIncX) * 64};
    // A blank (a space) has metrics but no bitmap.
    if (coverage_.empty()) return glyph;
    for (std::uint8_t& level : coverage_) level = static_cast<std::uint8_t>(std::min<int>(level, kGreyLevels) * 255 / kGreyLevels);
    glyph.width = static_cast<int>(metrics.gmBlackBoxX);
    glyph.rows = static_cast<int>(metrics.gmBlackBoxY);
    glyph.pitch = (glyph.width + 3) & ~3;
    glyph.coverage = coverage_.data();
    return glyph;
}

}  // namespace gaugehost::render
