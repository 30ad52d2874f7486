#pragma once

namespace varnoq {

// What undoing an import did: products deleted, and products left in place
// because they were already used or synchronised.
struct ImportUndo {
    int removed = 0;
    int kept = 0;

    bool operator==(const ImportUndo&) const = default;
};

} // namespace varnoq
