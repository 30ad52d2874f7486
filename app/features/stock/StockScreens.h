#pragma once

namespace varnoq {

class ShellRoot;

// The goods-receiving ("IncomingScreen") and stock-count ("OpnameScreen")
// pages: their addresses and controllers, made over the container.
void registerStockScreens(ShellRoot& shell);

} // namespace varnoq
