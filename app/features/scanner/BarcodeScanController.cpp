/*
 * Turns submitted codes into one finished answer, with feedback along the way. In session mode a
 * code passes from submitManual to record, which looks up its name, plays haptics and a sound,
 * updates the list and shows a banner; without a lookup it goes straight to finishWith. The rows
 * and heading are computed from the code list on each read, so the list is the one source of
 * counts. Once _finishing is set it stays set, and later scans, removals and closes are ignored.
 */
#include "BarcodeScanController.h"

#include "core/UiThread.h"
#include "ui/feedback/Haptics.h"

#include <QPointer>
#include <QSet>

namespace varnoq {

// The empty Lookup is what selects single-code mode, since sessionMode() tests just that; the cart
// mode passed here keeps counting() false.
BarcodeScanController::BarcodeScanController(std::shared_ptr<const AppLocalizations> strings, QObject* parent)
    : BarcodeScanController(std::move(strings), Lookup{}, ScanSessionMode::cart, UnknownCodeAction{}, parent)
{
}

BarcodeScanController::BarcodeScanController(std::shared_ptr<const AppLocalizations> strings, Lookup lookup,
                                             ScanSessionMode mode, UnknownCodeAction onUnknownCode, QObject* parent)
    : QObject(parent),
      _strings(std::move(strings)),
      _lookup(std::move(lookup)),
      _mode(mode),
      _onUnknownCode(std::move(onUnknownCode))
{
    const AppLocalizations& s = *_strings;
    _text = {
        {"noCamera", s.scannerNoCamera()},
        {"noCameraHint", s.scannerNoCameraHint()},
        {"codeLabel", s.scannerCodeLabel()},
        {"useCode", s.scannerUseCode()},
        {"addProduct", s.scannerAddProduct()},
        {"working", s.scannerWorking()},
        {"done", s.scannerDone()},
        {"alreadyChosen", s.scannerAlreadyChosen()},
        {"readyToCount", s.scannerReadyToCount()},
        {"unselect", s.scannerUnselect()},
        {"removeOne", s.scannerRemoveOne()},
        {"addOne", s.scannerAddOne()},
        {"close", s.commonClose()},
    };
    _flashTimer.setSingleShot(true);
    _flashTimer.setInterval(kFlashMs);
    // The timer is a member and the connection has this as its context, so no timeout can reach a
    // destroyed controller.
    connect(&_flashTimer, &QTimer::timeout, this, [this] {
        if (_flash)
            clearFlash();
    });
}

QString BarcodeScanController::title() const
{
    return counting() ? _strings->scannerCountTitle() : _strings->scannerTitle();
}

QString BarcodeScanController::unknownText() const
{
    return _pendingUnknown ? _strings->checkoutBarcodeMissing(*_pendingUnknown) : QString();
}

// An invalid QVariant means no banner. The detail stays empty for a known code in a cart, where
// the count carries the message.
QVariant BarcodeScanController::flashValue() const
{
    if (!_flash)
        return {};
    const ScanFlash& f = *_flash;
    QString detail;
    if (f.unknown)
        detail = _strings->checkoutBarcodeMissing(f.code.value_or(QString()));
    else if (f.counting)
        detail = f.alreadyChosen ? _strings->scannerAlreadyChosen() : _strings->scannerReadyToCount();
    return QVariantMap{
        {"counting", f.counting},
        {"unknown", f.unknown},
        {"name", f.name.value_or(QString())},
        {"code", f.code.value_or(QString())},
        {"count", f.count},
        {"alreadyChosen", f.alreadyChosen},
        {"detail", detail},
        {"inCart", _strings->checkoutInCart(f.count)},
    };
}

std::optional<QString> BarcodeScanController::nameOf(const QString& code) const
{
    // The lookup goes first, so its name wins over one remembered from addUnknown. The remembered
    // names let a product created during this session be recognised even when the lookup still
    // answers none.
    if (_lookup) {
        if (auto name = _lookup(code))
            return name;
    }
    const auto it = _names.constFind(code);
    if (it != _names.constEnd())
        return *it;
    return std::nullopt;
}

int BarcodeScanController::countOf(const QString& code) const
{
    return int(_codes.count(code));
}

QVariantList BarcodeScanController::rows() const
{
    QStringList order;
    QHash<QString, int> counts;
    // The hash gives no stable order, so the list keeps the order of first appearance: 222, 111,
    // 222 gives the rows 222 with count 2, then 111 with count 1.
    for (const QString& code : _codes) {
        if (!counts.contains(code))
            order << code;
        ++counts[code];
    }
    QVariantList rows;
    for (const QString& code : order) {
        rows << QVariantMap{
            {"code", code},
            {"title", nameOf(code).value_or(code)},
            {"count", counts.value(code)},
        };
    }
    return rows;
}

QString BarcodeScanController::heading() const
{
    if (_codes.isEmpty())
        return counting() ? _strings->scannerCountEmpty() : _strings->scannerCartEmpty();
    // For 222, 111, 222 a cart heading gets 2 distinct products and 3 entries; a count session
    // needs just the distinct number.
    const int distinct = int(QSet<QString>(_codes.begin(), _codes.end()).size());
    return counting() ? _strings->scannerCountSelected(distinct)
                      : _strings->scannerSessionCount(distinct, int(_codes.size()));
}

bool BarcodeScanController::submitManual(const QString& text)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        return false;
    if (!sessionMode()) {
        finishWith(code);
        return true;
    }
    return record(code);
}

// Tells the outcome by its return value: true for a known code, including one already chosen in a
// count, and false for a blank or unknown code, in single-code mode or once finishing. A code
// already chosen is not added again.
bool BarcodeScanController::record(const QString& rawCode)
{
    if (_finishing || !sessionMode())
        return false;
    const QString code = rawCode.trimmed();
    if (code.isEmpty())
        return false;
    const std::optional<QString> name = nameOf(code);
    Haptics* haptics = Haptics::instance();
    if (!name) {
        haptics->heavyImpact();
        appFeedbackSounds().alert();
        // Remembered for addUnknown and the strip text. A later unknown code replaces it, and a
        // known one clears it.
        _pendingUnknown = code;
        emit changed();
        ScanFlash flash;
        flash.unknown = true;
        flash.code = code;
        showFlash(flash);
        return false;
    }
    if (counting() && _codes.contains(code)) {
        haptics->selectionClick();
        appFeedbackSounds().click();
        _pendingUnknown.reset();
        emit changed();
        ScanFlash flash;
        flash.counting = true;
        flash.name = name;
        flash.alreadyChosen = true;
        showFlash(flash);
        return true;
    }
    haptics->mediumImpact();
    appFeedbackSounds().click();
    _pendingUnknown.reset();
    _codes << code;
    emit changed();
    ScanFlash flash;
    flash.counting = counting();
    flash.name = name;
    // The code is already in the list here, so the count includes this scan: the third scan of 111
    // shows 3.
    if (!counting())
        flash.count = countOf(code);
    showFlash(flash);
    return true;
}

void BarcodeScanController::removeOne(const QString& code)
{
    if (_finishing || !_codes.contains(code))
        return;
    Haptics::instance()->selectionClick();
    // Removes the earliest entry of the code, so one call lowers its count by one.
    _codes.removeAt(_codes.indexOf(code));
    emit changed();
    // With nothing left in the list, the banner goes at once instead of waiting for the timer.
    if (_codes.isEmpty()) {
        _flashTimer.stop();
        clearFlash();
    }
}

// Runs one creation at a time: _addingUnknown blocks further calls until the future has answered
// or failed. When no name comes back, the pending code is kept, so the user can try again.
void BarcodeScanController::addUnknown()
{
    if (!_pendingUnknown || !_onUnknownCode || _addingUnknown)
        return;
    // Copied because another scan may replace or clear _pendingUnknown while the creation is still
    // running.
    const QString code = *_pendingUnknown;
    _addingUnknown = true;
    emit changed();
    QFuture<std::optional<QString>> future = _onUnknownCode(code);
    // The creation may outlast the controller, so the continuations check this guarded pointer
    // before touching any member.
    QPointer<BarcodeScanController> self(this);
    future.then(uiThread(), [self, code](std::optional<QString> name) {
              if (!self)
                  return;
              self->_addingUnknown = false;
              if (name) {
                  // The name must be stored before record runs, otherwise a lookup that doesn't
                  // know the new product would make the code unknown again.
                  self->_names.insert(code, *name);
                  self->_pendingUnknown.reset();
                  self->record(code);
              }
              emit self->changed();
          })
        .onFailed(uiThread(), [self] {
            if (!self)
                return;
            self->_addingUnknown = false;
            emit self->changed();
        });
}

void BarcodeScanController::finishWith(const QString& rawCode)
{
    const QString code = rawCode.trimmed();
    if (_finishing || code.isEmpty())
        return;
    // Set before the signals go out, so a slot that calls back into the controller can't produce a
    // second answer.
    _finishing = true;
    Haptics::instance()->mediumImpact();
    appFeedbackSounds().click();
    emit changed();
    emit finished(code);
}

void BarcodeScanController::finishSession()
{
    if (_finishing)
        return;
    _finishing = true;
    emit changed();
    // The list goes out in scan order with its repeats. A session closed with no scans answers an
    // empty list, not null.
    emit finished(QVariant(_codes));
}

void BarcodeScanController::close()
{
    if (sessionMode()) {
        finishSession();
        return;
    }
    if (_finishing)
        return;
    _finishing = true;
    emit changed();
    // An invalid QVariant tells the opener that no code was given.
    emit finished(QVariant());
}

void BarcodeScanController::showFlash(ScanFlash flash)
{
    _flashTimer.stop();
    _flash = std::move(flash);
    // Raised even when the new banner equals the old one, as on repeated scans of a chosen code,
    // so that a reader of flashSeq can tell them apart.
    ++_flashSeq;
    _flashTimer.start();
    emit flashChanged();
}

void BarcodeScanController::clearFlash()
{
    if (!_flash)
        return;
    _flash.reset();
    emit flashChanged();
}

} // namespace varnoq
