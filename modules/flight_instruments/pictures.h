// The pictures of VeskarZ3VM, drawn at build time into the module's bitmap resources.
#pragma once

#include "art/picture.h"

extern const art::PictureUnit flightPictures;

// The module's one list of pictures; the module's picture generator draws it by this name.
namespace flight_instruments {
extern const art::ModulePictures modulePictures;
}  // namespace flight_instruments
