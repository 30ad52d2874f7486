#pragma once

namespace varnoq {

// How Connection::insert treats a row whose primary key already exists.
enum class InsertMode {
    Insert,          // fail on the primary key
    InsertOrIgnore,  // keep the stored row
    InsertOrReplace, // replace the stored row
    Upsert,          // update the given columns of the stored row
};

} // namespace varnoq
