/*
 * Converts a text style to a QFont and makes changed copies, leaving the original untouched.
 */
#include "TextStyle.h"

#include "FontLibrary.h"

namespace varnoq {

QFont TextStyle::font() const
{
    QFont f(FontLibrary::familyFor(family, tabularFigures));
    // QFont takes whole pixels above 0, so 13.6 becomes 14 and a size that rounds to 0 or less
    // becomes 1.
    f.setPixelSize(qMax(1, qRound(size)));
    f.setWeight(QFont::Weight(weight));
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    f.setKerning(true);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

TextStyle TextStyle::withWeight(int w) const
{
    TextStyle s = *this;
    s.weight = w;
    return s;
}

TextStyle TextStyle::withLetterSpacing(qreal spacing) const
{
    TextStyle s = *this;
    s.letterSpacing = spacing;
    return s;
}

TextStyle TextStyle::withSize(qreal sz) const
{
    TextStyle s = *this;
    s.size = sz;
    return s;
}

} // namespace varnoq
