#pragma once

#include <QByteArray>
#include <QImage>

namespace varnoq {

// The receipt logo as a thermal printer prints it: the complete ESC/POS
// "GS v 0" raster command (header and rows) and a black-and-white preview of
// exactly the dots that print (dot width x rows, RGBA).
struct ReceiptLogo {
    QByteArray rasterBytes;
    QImage preview;
};

} // namespace varnoq
