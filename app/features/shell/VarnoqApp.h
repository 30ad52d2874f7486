#pragma once

#include <QColor>
#include <QObject>
#include <QVariantMap>

namespace varnoq {

class Container;

// The application root: sets the formatting locale and the active money
// format (IDR in "id_ID"), follows the brand colour for the theme and gives
// QML the string table.
class VarnoqApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QColor brandColor READ brandColor NOTIFY brandColorChanged)
    // Every fixed text by key.
    Q_PROPERTY(QVariantMap strings READ strings CONSTANT)
    // The theme's change of brand colour lasts this long (linear).
    Q_PROPERTY(int themeTransition READ themeTransition CONSTANT)

public:
    explicit VarnoqApp(Container& container, QObject* parent = nullptr);

    QString title() const;
    QColor brandColor() const { return _brandColor; }
    QVariantMap strings() const { return _strings; }
    int themeTransition() const { return 200; }

    // The locale and money format every screen formats with.
    static void applyFormats();

signals:
    void brandColorChanged();

private:
    QColor _brandColor;
    QVariantMap _strings;
};

} // namespace varnoq
