#pragma once

#include <QString>
#include <QStringList>

namespace varnoq {

// The identity of one icon: `name` is the stem of its asset "assets/icons/<name>.svg".
struct VarnoqIconData {
    QString name;

    // Every icon name of the application.
    static const QStringList& names();
    static bool isKnown(const QString& name);
    // The resource path of the icon's drawing.
    static QString assetPath(const QString& name);

    bool operator==(const VarnoqIconData&) const = default;
};

} // namespace varnoq
