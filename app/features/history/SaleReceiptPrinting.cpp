/*
 * Chains the reads for one receipt: paper columns, sale lines, store profile, logo bytes, then the
 * raster. The then() steps name the application object as context, so they run on its thread, and
 * unwrap() flattens a step that itself returns a future. A missing profile ends the chain without
 * a receipt before the logo is read. printSaleReceipt puts the printer lookup in front of this
 * chain and the spooler call behind it.
 */
#include "features/history/SaleReceiptPrinting.h"

#include "core/printing/ReceiptPrinting.h"
#include "core/receipt/ReceiptLogoRaster.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>

#include <stdexcept>

namespace varnoq {

namespace {

QFuture<std::optional<QByteArray>> logoBytesOf(const ReceiptSources& sources)
{
    // Calling an empty std::function would throw, so an unset source is answered as no logo.
    if (!sources.logoBytes)
        return QtFuture::makeReadyFuture(std::optional<QByteArray>());
    return sources.logoBytes();
}

std::optional<ReceiptLogo> rasterOf(const ReceiptSources& sources, const std::optional<QByteArray>& bytes, int columns)
{
    if (!bytes)
        return std::nullopt;
    auto logo = sources.logoCache ? sources.logoCache->raster(*bytes, receiptLogoDots(columns))
                                  : receiptLogoRaster(*bytes, receiptLogoDots(columns));
    // Blocks the calling thread until the raster is done; a failure is rethrown here and fails the
    // future of the calling step.
    logo.waitForFinished();
    return logo.result();
}

} // namespace

int receiptLogoDots(int columns)
{
    return columns == 48 ? 576 : 384;
}

QFuture<std::optional<SaleReceipt>> loadSaleReceipt(const ReceiptSources& sources, const SaleView& sale)
{
    struct Loading {
        ReceiptSources sources;
        SaleView sale;
        int columns = 32;
        QList<SaleItemRow> items;
    };
    // The steps run after this function has returned, so they must not hold its reference
    // parameters. The shared state keeps copies alive and carries the columns and lines from step
    // to step.
    auto state = std::make_shared<Loading>(Loading{sources, sale, 32, {}});
    QObject* ui = QCoreApplication::instance();
    return sources.system.receiptColumns()
        .then(ui,
              [state](int columns) {
                  state->columns = columns;
                  return state->sources.dao.saleItems(state->sale.sale().id);
              })
        .unwrap()
        .then(ui,
              [state](const std::vector<SaleItemRow>& items) {
                  state->items = QList<SaleItemRow>(items.begin(), items.end());
                  return state->sources.dao.profileOnce();
              })
        .unwrap()
        .then(ui,
              [state, ui](const std::optional<StoreProfileRow>& profile) {
                  if (!profile)
                      return QtFuture::makeReadyFuture(std::optional<SaleReceipt>());
                  return logoBytesOf(state->sources).then(ui, [state, profile](const std::optional<QByteArray>& bytes) {
                      return std::optional<SaleReceipt>(SaleReceipt(state->sale, state->items, *profile, state->columns,
                                                                    rasterOf(state->sources, bytes, state->columns)));
                  });
              })
        .unwrap();
}

QFuture<std::optional<ReceiptLogo>> loadReceiptLogo(const ReceiptSources& sources, int columns)
{
    const ReceiptSources s = sources;
    // A failure of the bytes future or of the raster ends in onFailed and becomes no logo.
    // loadSaleReceipt has no such handler, so there it fails the whole receipt.
    return logoBytesOf(s)
        .then(QCoreApplication::instance(),
              [s, columns](const std::optional<QByteArray>& bytes) { return rasterOf(s, bytes, columns); })
        .onFailed([] { return std::optional<ReceiptLogo>(); });
}

QFuture<bool> printSaleReceipt(const ReceiptSources& sources, std::shared_ptr<const AppLocalizations> strings,
                               const SaleView& sale)
{
    const ReceiptSources s = sources;
    QObject* ui = QCoreApplication::instance();
    return s.system.readMeta(QString::fromLatin1(SystemDao::keyPrinterAddress))
        .then(ui,
              [s, sale, strings, ui](const std::optional<QString>& address) {
                  // Checked before loading, so without a printer no sale data is read.
                  if (!address || address->isEmpty())
                      return QtFuture::makeReadyFuture(false);
                  return loadSaleReceipt(s, sale).then(ui, [s, address, strings](const std::optional<SaleReceipt>& receipt) {
                      // An exception thrown in a continuation becomes the failure of the returned
                      // future.
                      if (!receipt)
                          throw std::runtime_error("Store profile is missing");
                      printReceiptText(receipt->text(*strings), *address, receipt->logo(), *s.spooler)
                          .waitForFinished();
                      return true;
                  });
              })
        .unwrap();
}

} // namespace varnoq
