#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace varnoq {

// The result of one sync run; immutable. ran is false only for a skipped
// run (demo store, no cloud store, no store token); a failed run has ran
// true, the counts made before the failure, and its message and code.
struct SyncReport {
    bool ran = false;
    // Push items the server accepted in this run.
    qint64 pushed = 0;
    // Entries received in this run.
    qint64 pulled = 0;
    std::optional<QString> errorMessage = std::nullopt;
    std::optional<QString> errorCode = std::nullopt;

    static SyncReport skipped() { return SyncReport {}; }
    bool failed() const { return errorCode.has_value() || errorMessage.has_value(); }

    bool operator==(const SyncReport&) const = default;
};

} // namespace varnoq

Q_DECLARE_METATYPE(varnoq::SyncReport)
