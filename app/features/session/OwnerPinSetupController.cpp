/*
 * Takes a new owner PIN in two stages, first entry and repeat, and stores it as the owner lock
 * when both agree. The pad reports into padChanged while typing and into padCompleted at the end,
 * and `_confirming` decides which stage the value belongs to. A save sets `_busy`, which blocks
 * the pad and the "later" button until the result is in. The sheet then closes with true or shows
 * an error and stays.
 */
#include "features/session/OwnerPinSetupController.h"

#include "features/auth/WhileAlive.h"
#include "core/PinVerifier.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QCoreApplication>

namespace varnoq {

OwnerPinSetupController::OwnerPinSetupController(OwnerPinServices services, bool changing,
    std::optional<QString> ownerName, QObject* parent)
    : SheetController(parent)
    , _services(std::move(services))
    , _strings(lookupAppLocalizations(QStringLiteral("id")))
    , _changing(changing)
    , _ownerName(std::move(ownerName))
{
}

void OwnerPinSetupController::setNameText(const QString& text)
{
    // Unchanged text sends no signal, so a field that writes back what it was given does not start
    // a loop.
    if (text == _nameText)
        return;
    _nameText = text;
    emit nameTextChanged();
}

QString OwnerPinSetupController::title() const
{
    return _changing ? _strings->ownerPinChangeTitle() : _strings->sessionSetUpOwner();
}

QString OwnerPinSetupController::intro() const
{
    return _changing ? _strings->ownerPinChangeIntro() : _strings->ownerPinSetupIntro();
}

QString OwnerPinSetupController::stageLabel() const
{
    return _confirming ? _strings->ownerPinRepeatLabel() : _strings->ownerPinLabel();
}

QString OwnerPinSetupController::stageHint() const
{
    return _confirming ? _strings->ownerPinRepeatHint() : _strings->ownerPinHint();
}

QVariantMap OwnerPinSetupController::text() const
{
    return {
        {QStringLiteral("name"), _strings->ownerNameLabel()},
        {QStringLiteral("later"), _strings->ownerPinLater()},
    };
}

void OwnerPinSetupController::padChanged(const QString& value)
{
    if (_busy)
        return;
    // Each stage has its own value, so typing the repeat leaves the first entry untouched.
    if (_confirming)
        _confirmation = value;
    else
        _pin = value;
    _error.reset();
    emit stateChanged();
}

void OwnerPinSetupController::padCompleted(const QString& value)
{
    if (_busy)
        return;
    // A full pad moves on by itself: the first entry opens the repeat stage, the repeat starts the
    // save.
    if (_confirming)
        save(value);
    else
        startConfirmation(value);
}

void OwnerPinSetupController::later()
{
    // An invalid variant means closed without a save; showOwnerPinSetupSheet turns it into none.
    if (!_busy)
        emit closeRequested(QVariant());
}

void OwnerPinSetupController::startConfirmation(const QString& pin)
{
    _pin = pin;
    // The repeat starts empty, so it has to be typed again in full.
    _confirmation.clear();
    _confirming = true;
    _error.reset();
    emit stateChanged();
}

void OwnerPinSetupController::fail(const QString& line)
{
    // Both PINs and the stage are kept, so completing the pad again retries the save.
    _error = line;
    _busy = false;
    emit stateChanged();
}

void OwnerPinSetupController::save(const QString& confirmation)
{
    // Only the repeat is cleared and the stage stays. After 4826 and then 4862, the next entry is
    // again compared with 4826.
    if (confirmation != _pin) {
        _confirmation.clear();
        _error = _strings->ownerPinMismatch();
        emit stateChanged();
        return;
    }
    _busy = true;
    _error.reset();
    emit stateChanged();

    QString name;
    // A change keeps the name passed in, while a first setup uses the typed one without outer
    // blanks. Either way the word for the owner role fills in when there is no name.
    if (_changing)
        name = _ownerName.value_or(_strings->sessionOwnerRole());
    else
        name = _nameText.trimmed().isEmpty() ? _strings->sessionOwnerRole() : _nameText.trimmed();
    // The steps below work on these copies and not on the sheet, which may be destroyed before
    // they finish.
    const QString pin = _pin;
    const PosDao dao = _services.dao();
    const auto triggerSync = _services.triggerSync;

    // The save belongs to the store, not to the sheet: closing the sheet
    // meanwhile does not stop it.
    QFuture<bool> saved
        = dao.readMeta(QStringLiteral("storeId"))
              .then(QCoreApplication::instance(),
                  [dao, name, pin, triggerSync](const std::optional<QString>& storeId) -> QFuture<bool> {
                      // The verifier cannot be made without a store id, so nothing is written and
                      // the sheet shows the general error.
                      if (!storeId)
                          return QtFuture::makeReadyFuture(false);
                      // The lock is written first, and the prompt is marked as dismissed and
                      // removed only afterwards. Continuations that take a plain value are skipped
                      // when the step before them failed, so a failed save leaves the prompt in
                      // place and asks for no sync.
                      return dao.saveOwnerLock(name, pinVerifierOf(*storeId, pin))
                          .then(QCoreApplication::instance(),
                              [dao] { return dao.writeLocal(QStringLiteral("ownerPinPromptDismissed"), QStringLiteral("1")); })
                          .unwrap()
                          .then(QCoreApplication::instance(),
                              [dao] { return dao.deleteMeta(QStringLiteral("ownerPinPrompt")); })
                          .unwrap()
                          .then(QCoreApplication::instance(), [triggerSync](int) {
                              if (triggerSync)
                                  triggerSync();
                              return true;
                          });
                  })
              .unwrap();
    // This part uses the sheet's fields, so it is tied to `this`, unlike the chain above.
    whileAlive(saved, this, [this](QFuture<bool> done) {
        bool ok = false;
        try {
            ok = done.result();
        } catch (...) {
            // A failure in any step is treated like a missing store id.
            ok = false;
        }
        if (!ok) {
            fail(_strings->errorGeneric());
            return;
        }
        _busy = false;
        emit stateChanged();
        emit closeRequested(true);
    });
}

} // namespace varnoq
