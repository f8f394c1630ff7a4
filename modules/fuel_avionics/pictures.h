// The pictures of VeskarZ3V3, drawn at build time into the module's bitmap resources.
#pragma once

#include "art/picture.h"

extern const art::PictureUnit selectorAndSwitchPictures;

// The module's one list of pictures; the module's picture generator draws it by this name.
namespace fuel_avionics {
extern const art::ModulePictures modulePictures;
}  // namespace fuel_avionics
