/*
 * Supplies the text and logo of a receipt shown on paper, either adopted ready-made or rendered
 * from a sale. A render fetches the lines, then the store profile, builds the text, then gets the
 * logo bytes and their raster, and publishes text and logo together at the end. Every adopt or
 * render raises _generation, and later steps compare their own number with it, so an overtaken
 * render cannot overwrite newer content. Logos made by a render are owned and counted when
 * released; adopted ones are not.
 */
#include "features/history/ReceiptPaperController.h"

#include "core/receipt/ReceiptText.h"
#include "features/history/ReceiptPaperMetrics.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QBuffer>
#include <QPointer>
#include <QPromise>
#include <QTimer>

#include <stdexcept>

namespace varnoq {

namespace {

// The future's result, or a failure once `ms` have passed without one.
template <class T>
QFuture<T> withTimeout(QFuture<T> future, int ms, QObject* context)
{
    auto promise = std::make_shared<QPromise<T>>();
    // The answer and the timer race, and the first to set this flag settles the promise. Both run
    // in the context's thread, so a plain bool is enough.
    auto settled = std::make_shared<bool>(false);
    promise->start();
    future.then(context, [promise, settled](QFuture<T> done) {
        if (*settled)
            return;
        *settled = true;
        try {
            promise->addResult(done.result());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    // A timeout does not stop the work itself: it runs on, and its late result is dropped by the
    // flag.
    QTimer::singleShot(ms, context, [promise, settled] {
        if (*settled)
            return;
        *settled = true;
        promise->setException(std::make_exception_ptr(std::runtime_error("timed out")));
        promise->finish();
    });
    return promise->future();
}

bool sameBytes(const std::optional<QByteArray>& a, const std::optional<QByteArray>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Compares shared storage, not content, which is cheap for large pictures. Equal bytes held in
    // separate buffers count as different and merely cost another render.
    return !a || a->isSharedWith(*b) || (a->isNull() && b->isNull());
}

bool sameItems(const std::optional<QList<SaleItemRow>>& a, const std::optional<QList<SaleItemRow>>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || a->isSharedWith(*b);
}

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

ReceiptPaperController::ReceiptPaperController(std::optional<Services> services, QObject* parent)
    : QObject(parent), _s(std::move(services))
{
}

ReceiptPaperController::~ReceiptPaperController()
{
    releaseLogo();
}

QVariantMap ReceiptPaperController::metrics(qreal width) const
{
    return receiptPaperMetrics(_columns, width).toMap();
}

void ReceiptPaperController::releaseLogo()
{
    // Only a logo from a render is counted. Clearing the ownership below keeps a second call from
    // counting it twice.
    if (_ownsLogo && _logoImage)
        ++_released;
    _ownsLogo = false;
    _logoImage.reset();
    _logoPng.clear();
}

void ReceiptPaperController::show(std::optional<QImage> logo, bool owned)
{
    // Has to come before the assignment, or it would throw away the new logo instead of the old
    // one.
    releaseLogo();
    _logoImage = std::move(logo);
    _ownsLogo = owned && _logoImage.has_value();
    _logoPng = _logoImage ? pngOf(*_logoImage) : QByteArray();
}

void ReceiptPaperController::adopt(const QString& text, const std::optional<QImage>& logo, int columns)
{
    // The cache key identifies the image without comparing pixels; 0 stands for no logo.
    const qint64 key = logo ? logo->cacheKey() : 0;
    // Skipped only if the paper already shows adopted content. After a render _input is set, so
    // even the same text is taken over again.
    if (!_input && _adoptedText == text && _adoptedKey == key && _columns == columns)
        return;
    _input.reset();
    ++_generation; // a render still running is stale now
    _adoptedText = text;
    _adoptedKey = key;
    _columns = columns;
    show(logo, false);
    _text = text;
    emit changed();
}

void ReceiptPaperController::render(const RenderInput& input)
{
    if (_input && _input->sale.sale().id == input.sale.sale().id && _input->columns == input.columns
        && sameItems(_input->items, input.items) && sameBytes(_input->logoBytes, input.logoBytes)
        && _input->footer == input.footer)
        return;
    _input = input;
    // Only one source is current at a time: render clears the adopted text, and adopt clears the
    // input.
    _adoptedText.reset();
    renderNow();
}

void ReceiptPaperController::logoNamesChanged()
{
    // A render that was given its logo bytes, even empty ones, does not read the stored logo and
    // need not run again.
    if (_input && !_input->logoBytes)
        renderNow();
}

void ReceiptPaperController::fail(int generation)
{
    // A failure of an overtaken render must not replace the newer text with an error.
    if (generation != _generation || !_s)
        return;
    _text = _s->strings->errorGeneric();
    emit changed();
}

void ReceiptPaperController::renderNow()
{
    if (!_s || !_input)
        return;
    // Makes all earlier renders stale. The input is copied next because _input can change while
    // the steps below wait.
    const int generation = ++_generation;
    const RenderInput input = *_input;
    _columns = input.columns;
    // The new column count applies at once, while the earlier text stays until this render is
    // complete.
    emit changed();
    const Services s = *_s;
    QPointer<ReceiptPaperController> self(this);

    // Carries results between steps, as each continuation receives only the result of the one
    // before it.
    struct Render {
        QList<SaleItemRow> items;
        QString text;
    };
    auto state = std::make_shared<Render>();

    // Lines that were passed in become a finished future, so both cases go through the same chain
    // and only the second reads the database.
    QFuture<std::vector<SaleItemRow>> lines = input.items
        ? QtFuture::makeReadyFuture(std::vector<SaleItemRow>(input.items->begin(), input.items->end()))
        : s.dao.saleItems(input.sale.sale().id);

    // Used by two chains: the logo steps hang on a future of their own, whose failure would not
    // reach the outer handler.
    auto onFailure = [self, generation] {
        if (self)
            self->fail(generation);
    };

    lines
        .then(this,
              [s, state](const std::vector<SaleItemRow>& rows) {
                  state->items = QList<SaleItemRow>(rows.begin(), rows.end());
                  return s.dao.profileOnce();
              })
        .unwrap()
        .then(this,
              [self, s, input, state, generation, onFailure](const std::optional<StoreProfileRow>& profile) {
                  if (!self || generation != self->_generation)
                      return;
                  // A store without a profile has no receipt: say so rather
                  // than leave the paper waiting.
                  if (!profile) {
                      onFailure();
                      return;
                  }
                  state->text = buildReceiptText(input.columns, state->items, *s.strings, *profile,
                                                 input.sale.sale(), input.sale.voided());
                  QFuture<std::optional<QByteArray>> bytes;
                  // Empty bytes mean "no logo" and do not fall back to the stored one; only absent
                  // bytes do.
                  if (input.logoBytes)
                      bytes = QtFuture::makeReadyFuture(
                          input.logoBytes->isEmpty() ? std::optional<QByteArray>() : input.logoBytes);
                  else if (s.storedLogoBytes)
                      bytes = withTimeout(s.storedLogoBytes(), s.bytesTimeoutMs, self.data());
                  else
                      bytes = QtFuture::makeReadyFuture(std::optional<QByteArray>());
                  // 48 columns give 576 dots, which is 12 per column; any other count gets 384,
                  // the same 12 dots at 32 columns.
                  const int dots = input.columns == 48 ? 576 : 384;
                  bytes
                      .then(self.data(),
                            [s, dots, self](const std::optional<QByteArray>& picture) {
                                if (!picture || picture->isEmpty() || !s.raster)
                                    return QtFuture::makeReadyFuture(std::optional<ReceiptLogo>());
                                return withTimeout(s.raster(*picture, dots), s.rasterTimeoutMs, self.data());
                            })
                      .unwrap()
                      .then(self.data(),
                            [self, state, generation](const std::optional<ReceiptLogo>& logo) {
                                // A newer render or an adopt took over: drop this one's preview.
                                if (!self)
                                    return;
                                if (generation != self->_generation) {
                                    // This raster never reaches show(), so it is counted as
                                    // released here.
                                    if (logo)
                                        ++self->_released;
                                    return;
                                }
                                // Logo and text are both set before the single signal, so the view
                                // never pairs a new logo with the old text.
                                self->show(logo ? std::optional<QImage>(logo->preview) : std::nullopt, true);
                                self->_text = state->text;
                                emit self->changed();
                            })
                      .onFailed(self.data(), onFailure);
              })
        .onFailed(this, onFailure);
}

} // namespace varnoq
