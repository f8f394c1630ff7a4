// The page of the live bench, built into the program from the files of page/: index.html at "/", every other file at
// "/page/<name>", so the bench serves no file from disk.
#pragma once

#include <span>
#include <string_view>

namespace gaugehost::serve {

struct PageFile {
    std::string_view name;   // as in page/, e.g. "bench.js"
    std::string_view type;   // the Content-Type it is served with
    std::string_view body;
};

// Every file of the page, index.html first.
std::span<const PageFile> pageFiles();

}  // namespace gaugehost::serve
