#pragma once

#include "features/catalog_import/ImportFilePicker.h"

#include <memory>

namespace varnoq {

class AppLocalizations;

// The host's open-file dialog (the "file_selector" plug-in), offering one
// group "CSV" of .csv, .txt and .tsv files.
class HostFilePicker final : public ImportFilePicker {
public:
    explicit HostFilePicker(std::shared_ptr<const AppLocalizations> strings);
    QFuture<std::optional<QString>> pickCsvFile() override;

private:
    std::shared_ptr<const AppLocalizations> _strings;
};

} // namespace varnoq
