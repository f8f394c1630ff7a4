/*
 * Lays every given gauge out in a grid four columns wide and draws them all in one pass of a
 * canvas. Frames and labels are then written over the drawn image. The cells are sized first from
 * the widest name label and each gauge's shrunk height. A base image then gets the background and
 * a dark backdrop under each gauge. The canvas draws the gauges over that base at their fractional
 * shrunk sizes.
 */
#include "render/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "render/canvas.h"

namespace gaugehost::inline render {
namespace {

namespace sheet {
constexpr int kColumns = 4;
constexpr int kLargestGauge = 280;  // pixels a side; larger gauges are shrunk to fit
constexpr int kMargin = 16;
constexpr int kNameSize = 14, kSizeSize = 12;  // label pixel sizes
constexpr int kLabelHeight = 40;
constexpr Rgba kBackground{40, 44, 52, 255};
constexpr Rgba kBackdrop{22, 24, 28, 255};  // behind each gauge, where it draws nothing
constexpr Rgba kFrame{96, 102, 114, 255};
constexpr Rgba kName{236, 238, 242, 255};
constexpr Rgba kSize{150, 156, 168, 255};
}  // namespace sheet

}  // namespace

Image drawContactSheet(const std::vector<const GaugeInstance*>& gauges, GaugeRenderer& renderer) {
    using namespace sheet;
    TextFace& labels = renderer.labels();
    const auto nameOf = [](const GaugeInstance* gauge) { return gauge->module().name() + "!" + gauge->header().gaugeName; };
    const auto sizeOf = [](const GaugeInstance* gauge) {
        return std::to_string(gauge->width()) + " x " + std::to_string(gauge->height()) + " px, " +
               std::to_string(gauge->header().defaultWidthMm) + " mm";
    };
    // The face must be at the name size before measuring, since advance measures at whatever size
    // is set. A cell is as wide as the widest name or 280 pixels, whichever is more, plus a margin
    // that parts the columns.
    labels.setPixelSize(kNameSize);
    int cellWidth = kLargestGauge;
    for (const GaugeInstance* gauge : gauges) cellWidth = std::max(cellWidth, labels.advance(nameOf(gauge)));
    cellWidth += kMargin;

    struct Cell {
        const GaugeInstance* gauge;
        double scale;
        int x, y;
    };
    std::vector<Cell> cells;
    int rowTop = kMargin, rowHeight = 0;
    for (std::size_t i = 0; i < gauges.size(); ++i) {
        const GaugeInstance* gauge = gauges[i];
        // Each fourth gauge starts a row. The new row begins below the previous row's tallest
        // shrunk gauge, its two label lines and a margin.
        if (i % kColumns == 0 && i > 0) {
            rowTop += rowHeight + kLabelHeight + kMargin;
            rowHeight = 0;
        }
        // Shrinks only, keeping the aspect: a 560 × 300 gauge takes min(1, 0.5, 0.93) = 0.5 and
        // fills 280 × 150 pixels.
        const double scale = std::min({1.0, static_cast<double>(kLargestGauge) / gauge->width(),
                                       static_cast<double>(kLargestGauge) / gauge->height()});
        cells.push_back({gauge, scale, kMargin + static_cast<int>(i % kColumns) * cellWidth, rowTop});
        rowHeight = std::max(rowHeight, static_cast<int>(std::ceil(gauge->height() * scale)));
    }
    // With no gauges the sheet still has one empty cell's width and a label band: with the
    // 280-pixel minimum that is 16 + 296 = 312 pixels wide and 16 + 40 + 16 = 72 high.
    const int columns = static_cast<int>(std::min<std::size_t>(gauges.size(), kColumns));
    Image base(kMargin + std::max(columns, 1) * cellWidth, rowTop + rowHeight + kLabelHeight + kMargin, kBackground);
    std::vector<GaugePlace> places;
    for (const Cell& cell : cells) {
        const int width = static_cast<int>(std::ceil(cell.gauge->width() * cell.scale));
        const int height = static_cast<int>(std::ceil(cell.gauge->height() * cell.scale));
        // The backdrop shows wherever a gauge leaves its own pixels transparent, so its bounds
        // stay visible against the sheet.
        base.fillRectangle(cell.x, cell.y, width, height, kBackdrop);
        places.push_back({.gauge = cell.gauge, .x = cell.x, .y = cell.y, .width = cell.gauge->width() * cell.scale,
                          .height = cell.gauge->height() * cell.scale});
    }
    PictureStore pictures;
    Canvas canvas(renderer, pictures, std::move(base), std::move(places));
    Image image = canvas.drawOnce(std::nullopt);

    // Frames and labels go on after the canvas has drawn, so no gauge covers them. Each frame lies
    // one pixel outside its gauge's rounded-up area.
    for (const Cell& cell : cells) {
        const int width = static_cast<int>(std::ceil(cell.gauge->width() * cell.scale));
        const int height = static_cast<int>(std::ceil(cell.gauge->height() * cell.scale));
        image.outlineRectangle(cell.x - 1, cell.y - 1, width + 2, height + 2, kFrame);
        const int labelTop = cell.y + height + 4;
        // The size is set again for every label because the name and size lines alternate between
        // two pixel sizes on the one face.
        labels.setPixelSize(kNameSize);
        drawText(image, labels, nameOf(cell.gauge), cell.x, labelTop + kNameSize, [](std::size_t) { return kName; });
        labels.setPixelSize(kSizeSize);
        drawText(image, labels, sizeOf(cell.gauge), cell.x, labelTop + kNameSize + 4 + kSizeSize, [](std::size_t) { return kSize; });
    }
    return image;
}

}  // namespace gaugehost::render
