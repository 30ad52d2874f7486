#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace varnoq {

class AppLocalizations;

// The custom-item sheet: a name (pre-filled once with "Item lain-lain") and
// a price for a line outside the catalogue and outside stock.
class CustomItemSheetController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText WRITE setPriceText NOTIFY changed)
    Q_PROPERTY(qint64 price READ price NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(bool seeded READ seeded NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)

public:
    explicit CustomItemSheetController(std::shared_ptr<const AppLocalizations> strings, QObject* parent = nullptr);

    QString name() const { return _name; }
    void setName(const QString& name);
    QString priceText() const { return _priceText; }
    // Filtered: digits only, at most 12.
    void setPriceText(const QString& text);
    // The parsed price, 0 when it does not parse.
    qint64 price() const;
    bool valid() const;
    bool seeded() const { return _seeded; }
    QString symbol() const;
    QVariantMap text() const { return _text; }

    // The first layout: the name becomes "Item lain-lain" once; true when
    // it did now (the view then selects the whole name).
    Q_INVOKABLE bool seed();
    // Nothing while invalid; else submitted(trimmed name, price) and true.
    Q_INVOKABLE bool submit();

signals:
    void changed();
    void submitted(const QString& name, qint64 price);

private:
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;
    QString _name;
    QString _priceText;
    bool _seeded = false;
};

} // namespace varnoq
