#pragma once

namespace varnoq {

class ShellRoot;

// The full page "CatalogueImport": opened over the catalogue or settings,
// it runs the import flow and emits closed() when the flow ends.
void registerCatalogImportScreens(ShellRoot& shell);

} // namespace varnoq
