#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace varnoq {

// One text style of the theme. Letter spacing is in logical pixels; the line
// height is a multiple of the font size.
struct TextStyle {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QString family MEMBER family CONSTANT)
    Q_PROPERTY(qreal size MEMBER size CONSTANT)
    Q_PROPERTY(int weight MEMBER weight CONSTANT)
    Q_PROPERTY(qreal letterSpacing MEMBER letterSpacing CONSTANT)
    Q_PROPERTY(qreal height MEMBER height CONSTANT)
    Q_PROPERTY(bool tabularFigures MEMBER tabularFigures CONSTANT)
    Q_PROPERTY(QFont font READ font CONSTANT)
    Q_PROPERTY(qreal lineHeight READ lineHeight CONSTANT)

public:
    QString family;
    qreal size = 14;
    int weight = 400;
    qreal letterSpacing = 0;
    qreal height = 0; // 0: the font's own line spacing
    bool tabularFigures = false;

    // The embedded font that shows this style (tabular figures come from a
    // copy of the family whose digits are tabular by default).
    QFont font() const;
    // Line height in logical pixels (0 when the font's own is used).
    qreal lineHeight() const { return height > 0 ? height * size : 0; }

    TextStyle withWeight(int w) const;
    TextStyle withLetterSpacing(qreal spacing) const;
    TextStyle withSize(qreal s) const;

    bool operator==(const TextStyle&) const = default;
};

} // namespace varnoq

Q_DECLARE_METATYPE(varnoq::TextStyle)
