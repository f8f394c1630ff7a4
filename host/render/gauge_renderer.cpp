/*
 * Prepares and keeps the pictures that gauge drawing reuses: decoded module pictures keyed by
 * module, id and black handling, and readout boxes keyed by everything a face draws them by. It
 * also turns an element's highlight ranges into a per-character mask that readout uses to colour
 * text. Drawing a gauge builds a canvas with a fresh picture store for that one call.
 */
#include "render/gauge_renderer.h"

#include <algorithm>

#include "render/canvas.h"

namespace gaugehost::inline render {
namespace {

// Highlight lists longer than this are taken for a list without its end entry.
constexpr int kLongestHighlightList = 64;

// Scans the element's ranges until an entry with selection id 0 ends the list, or after 64 entries
// at most. A character counts when its index lies within a range of the wanted selection, both
// ends included.
bool highlighted(const gauge::StringElement& element, std::size_t character, std::uint32_t selection) {
    for (int i = 0; i < kLongestHighlightList && element.highlights[i].selectionId != 0; ++i) {
        const gauge::HighlightRange& range = element.highlights[i];
        if (range.selectionId == selection && range.firstCharacter <= character && character <= range.lastCharacter) return true;
    }
    return false;
}

}  // namespace

// A miss decodes the bitmap once and adds its size to the running byte count; hits cost a lookup.
// Entries are never removed, and map nodes do not move, so a returned reference lasts as long as
// the store.
const Picture& PictureStore::picture(const Module& module, std::uint32_t id, bool blackTransparent) {
    const auto key = std::make_tuple(&module, id, blackTransparent);
    auto found = pictures_.find(key);
    if (found == pictures_.end()) {
        found = pictures_.emplace(key, pictureOf(module.picture(id), blackTransparent)).first;
        bytes_ += found->second.bytes();
    }
    return found->second;
}

std::string highlightedCharacters(const gauge::StringElement& element, std::size_t length, std::optional<std::uint32_t> selection) {
    std::string characters;
    if (!selection || element.highlights == nullptr) return characters;
    for (std::size_t i = 0; i < length; ++i) {
        if (!highlighted(element, i, *selection)) continue;
        // The string appears only at the first highlighted character, padded with '0' to the full
        // length; later calls to resize change nothing. For length 5 and a range 1..2 the result
        // is "01100".
        characters.resize(length, '0');
        characters[i] = '1';
    }
    return characters;
}

GaugeRenderer::GaugeRenderer(std::unique_ptr<ReadoutFace> readouts, std::function<std::unique_ptr<TextFace>()> openLabels)
    : readoutFace_(std::move(readouts)), openLabels_(std::move(openLabels)) {}

// The labels' face is opened on first use, so drawings without labels never open it.
TextFace& GaugeRenderer::labels() {
    if (!labels_) labels_ = openLabels_();
    return *labels_;
}

// A new store for each call: pictures decoded here are decoded again on the next draw.
Image GaugeRenderer::draw(const GaugeInstance& gauge, std::optional<std::uint32_t> activeSelection) {
    PictureStore pictures;
    Canvas canvas(*this, pictures, Image(gauge.width(), gauge.height()),
                  {{.gauge = &gauge, .x = 0, .y = 0, .width = static_cast<double>(gauge.width()), .height = static_cast<double>(gauge.height())}});
    return canvas.drawOnce(activeSelection);
}

const Picture& GaugeRenderer::readout(const gauge::StringElement& element, const std::string& text, const std::string& highlighted) {
    static const Picture kNothing;
    // A box with no area draws as one shared empty picture and is never cached.
    if (element.boxWidth <= 0 || element.boxHeight <= 0) return kNothing;
    ReadoutKey key{.text = text, .highlighted = highlighted, .textColour = element.textColour,
                   .backgroundColour = element.backgroundColour, .highlightColour = element.highlightColour,
                   .width = element.boxWidth, .height = element.boxHeight, .maxCharacters = element.maxCharacters,
                   .fontName = fontNameOf(element),
                   .fontWeight = element.fontWeight, .characterSet = element.characterSet,
                   .textFormatFlags = element.textFormatFlags};
    // The key holds the text and highlight mask too, so each distinct value of a changing readout
    // is drawn once and then found here.
    if (const auto found = readouts_.find(key); found != readouts_.end()) return found->second;

    Image box(element.boxWidth, element.boxHeight, fromColourRef(element.backgroundColour));
    if (!text.empty()) {
        const Rgba textColour = fromColourRef(element.textColour), highlight = fromColourRef(element.highlightColour);
        // Characters beyond the mask take the text colour, so an empty mask draws all the text
        // plainly.
        readoutFace_->draw(box, element, text, [&](std::size_t i) {
            return i < highlighted.size() && highlighted[i] == '1' ? highlight : textColour;
        });
    }
    // The box is opaque, so its straight colours are its premultiplied ones.
    Picture picture{.left = 0, .top = 0, .width = box.width(), .height = box.height(), .texels = {}};
    picture.texels.resize(box.pixels().size());
    std::transform(box.pixels().begin(), box.pixels().end(), picture.texels.begin(),
                   [](Rgba pixel) { return Texel{pixel.r, pixel.g, pixel.b, pixel.a}; });
    // When the new box would take the kept readouts past 16 MiB, every kept readout is dropped
    // first. Pictures returned by earlier calls end with that clear.
    if (readoutBytes_ + picture.bytes() > kMostReadoutBytes) {
        readouts_.clear();
        readoutBytes_ = 0;
    }
    readoutBytes_ += picture.bytes();
    return readouts_.emplace(std::move(key), std::move(picture)).first->second;
}

}  // namespace gaugehost::render
