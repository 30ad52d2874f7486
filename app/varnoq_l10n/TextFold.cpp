/*
 * Copies the view into a QString, whose case folding it returns.
 */
#include "varnoq_l10n/TextFold.h"

namespace varnoq {

QString foldedText(QStringView text)
{
    return text.toString().toCaseFolded();
}

} // namespace varnoq
