// The reader of Windows module files, which the Windows build runs on every .gau before the system's
// loader, on any bytes: a malformed image is a HostError, never a read outside the bytes nor work
// beyond the file's size; so are the version and bitmap resources it finds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/host_error.h"
#include "loader/pe_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const gaugehost::PeImage image = gaugehost::readPeImage(std::span<const std::uint8_t>(data, size));
        for (const gaugehost::PeResource& resource : image.resources) {
            try {
                if (resource.type.isNumber(gaugehost::kResourceTypeVersion)) gaugehost::readVersionInfo(resource.data);
                if (resource.type.isNumber(gaugehost::kResourceTypeBitmap)) gaugehost::readDibHeader(resource.data);
            } catch (const gaugehost::HostError&) {
            }
        }
    } catch (const gaugehost::HostError&) {
    }
    return 0;
}
