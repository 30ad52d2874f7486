#pragma once

#include "core/receipt/ReceiptLogo.h"
#include "data/db/SaleView.h"
#include "features/history/ReceiptSources.h"
#include "features/history/SaleReceipt.h"

#include <QFuture>

#include <memory>
#include <optional>

namespace varnoq {

class AppLocalizations;

// The one road from a recorded sale to paper. Every step runs on the UI
// thread; the database reads are awaited on the workers, the spooler call
// blocks until the bytes are handed over.

// The logo raster width: 576 dots for 48 columns, else 384.
int receiptLogoDots(int columns);

// Everything needed to print the sale; none when the store has no profile.
// Failures of the store pass to the caller.
QFuture<std::optional<SaleReceipt>> loadSaleReceipt(const ReceiptSources& sources, const SaleView& sale);

// The logo alone (for a test print); none when there is none or anything fails.
QFuture<std::optional<ReceiptLogo>> loadReceiptLogo(const ReceiptSources& sources, int columns);

// Prints the sale on the chosen printer: false when none is chosen (no or
// an empty "printerAddress"), true once the bytes were handed to the
// spooler. A store without profile fails with "Store profile is missing";
// printer failures arrive as PrinterException.
QFuture<bool> printSaleReceipt(const ReceiptSources& sources, std::shared_ptr<const AppLocalizations> strings,
                               const SaleView& sale);

} // namespace varnoq
