#pragma once

#include <QFuture>
#include <QString>
#include <optional>

namespace varnoq {

// Where the import asks for one file: the path of the picked file, nothing
// when the person picked none; the future fails when no picker could be
// shown. The application answers with the host's file dialog, tests with a
// stand-in.
class ImportFilePicker {
public:
    virtual ~ImportFilePicker() = default;
    virtual QFuture<std::optional<QString>> pickCsvFile() = 0;
};

} // namespace varnoq
