// Text through Windows' own drawing, GDI, with its grey antialiasing: the readouts, and the bench's
// labels. The Windows build's side of ReadoutFace and TextFace.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/text_face.h"

struct HDC__;
struct HFONT__;

namespace gaugehost::inline render {

// A memory device context of its own, with one font selected into it at a time.
class GdiContext {
public:
    GdiContext();
    ~GdiContext();
    GdiContext(const GdiContext&) = delete;
    GdiContext& operator=(const GdiContext&) = delete;

    HDC__* dc() const { return dc_; }
    // The font (created by CreateFont with these, grey antialiased) selected in place of the last.
    // Throws HostError naming the face when GDI cannot make it.
    void selectFont(const std::string& face, int height, int weight, int characterSet);

private:
    HDC__* dc_ = nullptr;
    HFONT__* font_ = nullptr;
    void* firstFont_ = nullptr;  // what the context held before, put back before the font is deleted
};

// Whether the system has the readouts' own face, "Quartz": GdiReadouts draws them in it then, and
// otherwise the segment faces the bench carries (segment_readouts.h) through GdiFace.
bool readoutsInOwnFont();

// The readouts in the font, weight and character set their elements name, placed by DrawText.
class GdiReadouts : public ReadoutFace {
public:
    void draw(Image& box, const gauge::StringElement& element, std::string_view text,
              const std::function<Rgba(std::size_t)>& colourOf) override;

private:
    GdiContext context_;
};

// The labels' face: Tahoma, which every Windows has (Wine brings a face of that name).
class GdiFace : public TextFace {
public:
    static constexpr const char* kLabels = "Tahoma";
    explicit GdiFace(std::string face);

    void setPixelSize(int pixels) override;
    int advance(std::string_view text) override;
    std::pair<int, int> inkRows(char character) override;
    Glyph glyph(char character) override;

private:
    std::string face_;
    GdiContext context_;
    std::vector<std::uint8_t> coverage_;
};

}  // namespace gaugehost::render
