#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace varnoq {

class AppLocalizations;

// The question before a tapped product whose stock is used up goes into the
// cart anyway: "<name> tinggal <left>. Stok akan tercatat minus."; only
// "Tetap tambahkan" answers yes.
class OversellQuestion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString body READ body CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString confirmLabel READ confirmLabel CONSTANT)

public:
    OversellQuestion(qint64 available, QString name, std::shared_ptr<const AppLocalizations> strings,
                     QObject* parent = nullptr);

    QString title() const;
    QString body() const;
    QString cancelLabel() const;
    QString confirmLabel() const;

    // Whether the screen asks before adding: a stock-tracked product with
    // less than one unit left beside what the cart already holds.
    static bool needed(bool tracked, qint64 stock, qint64 inCart);

private:
    qint64 _available;
    QString _name;
    std::shared_ptr<const AppLocalizations> _strings;
};

} // namespace varnoq
