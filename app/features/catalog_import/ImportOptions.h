#pragma once

namespace varnoq {

// What the options sheet hands back.
struct ImportOptions {
    bool updateExisting = false;
    bool includeStock = false;
};

} // namespace varnoq
