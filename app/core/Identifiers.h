#pragma once

#include <QString>

namespace varnoq {

// A new random UUID version 4, 36 lower-case characters with hyphens.
QString newId();
// "custom:" + a new id: the product id of a cart line that is not in the catalogue.
QString customLineId();

} // namespace varnoq
