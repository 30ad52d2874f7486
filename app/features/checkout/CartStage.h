#pragma once

namespace varnoq {

// The stage of the open sale. The order matters: a change to a higher stage
// moves forward.
enum class CartStage { cart, payment, success };

} // namespace varnoq
