// Installed TrueType faces drawn through FreeType with its antialiasing: the segment-display faces
// of the text readouts (segment_readouts.h) and the face of the labels. The build machine's side of
// TextFace.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

#include "render/text_face.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace gaugehost::inline render {

// Debian's fonts-dseg and fonts-dejavu-core.
namespace font_file {
inline constexpr const char* kSegmentDigits = "/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf";
inline constexpr const char* kSegmentLetters = "/usr/share/fonts/truetype/dseg/DSEG14Classic-Regular.ttf";
inline constexpr const char* kLabels = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}  // namespace font_file

class Typeface : public TextFace {
public:
    // How the outlines become pixels: fitted to the pixel grid (the labels), or as they are, which
    // is how GDI draws a face without hinting instructions such as the segment faces (the readouts,
    // so that both builds draw them alike).
    enum class Outlines { Hinted, Unhinted };
    // Throws HostError naming the file when it is missing or not a font.
    explicit Typeface(const std::filesystem::path& file, Outlines outlines = Outlines::Hinted);
    ~Typeface() override;
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    void setPixelSize(int pixels) override;
    int advance(std::string_view text) override;
    std::pair<int, int> inkRows(char character) override;
    Glyph glyph(char character) override;

private:
    void loadGlyph(char character, bool render);

    std::filesystem::path file_;
    Outlines outlines_;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
};

}  // namespace gaugehost::render
