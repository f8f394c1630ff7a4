// VeskarZ3V4 as a whole: every picture at its id, size and depth. (Its gauges' sizes: module_frame_test.)
#include <gtest/gtest.h>

#include "support/bench.h"

namespace {

using benchtest::BenchTest;

class SwitchPanel : public BenchTest {};

// Each row covers an inclusive range of ids that share one size: {0x105, 0x107, 57, 101} checks
// 0x105, 0x106 and 0x107 as 57 by 101. Ids between rows, such as 0x101, are not checked at all.
struct PictureSize {
    std::uint32_t firstId, lastId;
    int width, height;
};

// Every picture is 8-bit.
const PictureSize kPictureSizes[] = {
    {0x100, 0x100, 55, 76},   {0x102, 0x103, 55, 76},   {0x105, 0x107, 57, 101}, {0x110, 0x110, 508, 355},
    {0x112, 0x112, 79, 84},   {0x114, 0x114, 83, 92},   {0x116, 0x116, 102, 100}, {0x117, 0x117, 128, 221},
    {0x121, 0x121, 10, 10},   {0x122, 0x125, 86, 212},  {0x130, 0x132, 100, 100}, {0x134, 0x134, 29, 50},
    {0x136, 0x137, 14, 50},   {0x138, 0x139, 15, 50},   {0x143, 0x143, 302, 302}, {0x144, 0x144, 96, 35},
    {0x146, 0x148, 57, 101},  {0x160, 0x160, 473, 181}, {0x162, 0x163, 49, 48},   {0x165, 0x166, 60, 46},
    {0x167, 0x167, 473, 181}, {0x170, 0x172, 15, 51},   {0x174, 0x174, 16, 51},   {0x176, 0x177, 16, 51},
};

TEST_F(SwitchPanel, SwitchPanelPicturesHaveTheirIdsSizesAndDepths) {
    // Only the module is loaded; no gauge is created and no cycle runs.
    const gaugehost::Module& module = host.loadModule("VeskarZ3V4");
    for (const PictureSize& size : kPictureSizes) {
        // The bound is inclusive, so a row whose firstId equals its lastId checks exactly one
        // picture.
        for (std::uint32_t id = size.firstId; id <= size.lastId; ++id) {
            // ASSERT ends the test at the first missing id, so picture(id) is only reached for an
            // id the module holds.
            ASSERT_TRUE(module.hasPicture(id)) << "picture 0x" << std::hex << id;
            const auto& picture = module.picture(id);
            EXPECT_EQ(picture.width, size.width) << "picture 0x" << std::hex << id;
            EXPECT_EQ(picture.height, size.height) << "picture 0x" << std::hex << id;
            EXPECT_EQ(picture.bitsPerPixel, 8) << "picture 0x" << std::hex << id;
        }
    }
}

}  // namespace
