// The one list of VeskarZ3VVFR's pictures: the VFR airspeed indicator and altimeter, then the VOR
// indicator and AutoClose.
#include "modules/vfr_instruments/pictures.h"

namespace {
constexpr const art::PictureUnit* kUnits[] = {&vfrDialPictures, &vorPictures};
}  // namespace

constinit const art::ModulePictures vfr_instruments::modulePictures{.moduleName = "VeskarZ3VVFR", .units = kUnits};
