// The pictures of VeskarZ3V4, drawn at build time into the module's bitmap resources.
#pragma once

#include "art/picture.h"

extern const art::PictureUnit switchPictures;
extern const art::PictureUnit leverPictures;
extern const art::PictureUnit gpsPictures;
extern const art::PictureUnit fuelPumpHighPictures;

// The module's one list of pictures; the module's picture generator draws it by this name.
namespace switch_panel {
extern const art::ModulePictures modulePictures;
}  // namespace switch_panel
