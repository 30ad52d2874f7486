#pragma once

#include <QString>
#include <stdexcept>

namespace varnoq {

// A reply that cannot be read: a required number or object is missing or of
// another type. Its text is the sentence a screen may show; `field` names the
// key that failed, for diagnostics.
class WireFormatException : public std::runtime_error {
public:
    explicit WireFormatException(QString field);

    const QString& field() const { return _field; }

    // The sentence for a reply the till cannot read.
    static QString unreadableReply();

private:
    QString _field;
};

} // namespace varnoq
