#pragma once

#include "TextStyle.h"

#include <QObject>

namespace varnoq {

// The fifteen text roles of the theme, in five groups of large, medium, small.
class TextRoles {
    Q_GADGET
public:
    enum Role {
        DisplayLarge,
        DisplayMedium,
        DisplaySmall,
        HeadlineLarge,
        HeadlineMedium,
        HeadlineSmall,
        TitleLarge,
        TitleMedium,
        TitleSmall,
        BodyLarge,
        BodyMedium,
        BodySmall,
        LabelLarge,
        LabelMedium,
        LabelSmall,
    };
    Q_ENUM(Role)
    static constexpr int kCount = 15;
};

using TextRole = TextRoles::Role;

// One text style per role.
struct Typography {
    TextStyle styles[TextRoles::kCount];

    const TextStyle& operator[](TextRole role) const { return styles[role]; }
    TextStyle& operator[](TextRole role) { return styles[role]; }

    // The platform's default type scale (sizes, line heights, weights and spacing)
    // in the given family.
    static Typography platformDefault(const QString& family);
    // The theme's typography: the weights, letter spacing and figure style of
    // the theme applied to a base.
    static Typography themed(const Typography& base);

    bool operator==(const Typography& o) const;
};

} // namespace varnoq
