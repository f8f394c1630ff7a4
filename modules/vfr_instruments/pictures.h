// The pictures of VeskarZ3VVFR, drawn at build time into the module's bitmap resources, and the
// main panel's art of the airspeed indicator and altimeter, which VeskarZ3VM carries.
#pragma once

#include "art/picture.h"

extern const art::PictureUnit vfrDialPictures;
extern const art::PictureUnit mainDialPictures;
extern const art::PictureUnit vorPictures;

// The module's one list of pictures; the module's picture generator draws it by this name.
namespace vfr_instruments {
extern const art::ModulePictures modulePictures;
}  // namespace vfr_instruments
