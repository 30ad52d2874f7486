#pragma once

#include <QString>
#include <stdexcept>

namespace varnoq {

// The device's secure credential storage failed or is missing. The text is
// the sentence a screen may show; `detail` is the platform's own account of
// the failure and never holds a token.
class TokenStoreException : public std::runtime_error {
public:
    explicit TokenStoreException(QString detail);

    const QString& detail() const { return _detail; }

private:
    QString _detail;
};

} // namespace varnoq
