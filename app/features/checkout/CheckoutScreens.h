#pragma once

namespace varnoq {

class ShellRoot;

// The checkout tab: "CheckoutScreen" (its QML and its controller).
void registerCheckoutScreens(ShellRoot& shell);

} // namespace varnoq
