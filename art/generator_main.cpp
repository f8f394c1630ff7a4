// <Name> --out <dir>: a module's picture generator, drawing the module's pictures as the bitmaps,
// manifest and resource script that its build packs into the module.
#include "art/bitmap_writer.h"
#include "art/generator.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const std::string moduleName{art::generatedModule.moduleName};
    CLI::App app{"Draws the pictures of " + moduleName +
                 " as Windows bitmaps with their manifest and resource script."};
    std::string outDir;
    app.add_option("--out", outDir, "directory to write the bitmaps, pictures.txt and pictures.rc into")->required();
    CLI11_PARSE(app, argc, argv);

    try {
        art::writeModulePictures(art::generatedModule, outDir);
    } catch (const std::exception& fault) {
        std::cerr << moduleName << " picture generator: " << fault.what() << '\n';
        return 1;
    }
    return 0;
}
