// What a module's picture generator draws. The art library's generator main is built once for
// each module, linked with that module's picture sources and one definition of this list, so the
// library names no module and each module's build names only its own.
#pragma once

#include "art/picture.h"

namespace art {

extern const ModulePictures& generatedModule;

}  // namespace art
