#pragma once

namespace varnoq {

class ShellRoot;

// Plugs the catalogue into the shell: the tab "CatalogScreen", the product
// wizard page "ProductWizard" (also opened by the stock screens) and the
// controllers of the panes they show.
void registerCatalogScreens(ShellRoot& shell);

} // namespace varnoq
