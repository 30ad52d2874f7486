#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace varnoq {

// The modules of a QR code: byte mode, error correction M, the smallest
// version (1..40) that holds the text.
class QrMatrix {
public:
    // None when the text is longer than a version-40 code can hold.
    static std::optional<QrMatrix> encode(const QString& text);

    int size() const { return _size; }
    bool dark(int row, int column) const { return _modules[std::size_t(row) * _size + column]; }

private:
    int _size = 0;
    std::vector<bool> _modules;
};

} // namespace varnoq
