#pragma once

#include "data/import/ImportMapping.h"

namespace varnoq {

// What the mapping sheet hands back: the mapping and whether the first file
// row holds column titles.
struct ImportMappingResult {
    ImportMapping mapping;
    bool header = false;
};

} // namespace varnoq
