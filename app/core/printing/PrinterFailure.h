#pragma once

#include <QString>

namespace varnoq {

// Why printing failed. Only `connection` and `send` come from the spooler;
// the others belong to printers reached over Bluetooth.
enum class PrinterFailure {
    unsupported,
    bluetoothDenied,
    bluetoothOff,
    connection,
    send,
};

inline QString printerFailureName(PrinterFailure failure)
{
    switch (failure) {
    case PrinterFailure::unsupported:
        return QStringLiteral("unsupported");
    case PrinterFailure::bluetoothDenied:
        return QStringLiteral("bluetoothDenied");
    case PrinterFailure::bluetoothOff:
        return QStringLiteral("bluetoothOff");
    case PrinterFailure::connection:
        return QStringLiteral("connection");
    case PrinterFailure::send:
        return QStringLiteral("send");
    }
    return QString();
}

} // namespace varnoq
