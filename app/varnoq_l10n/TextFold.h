#pragma once

#include <QString>
#include <QStringView>

namespace varnoq {

// The one case folding of the till's text comparisons: the Unicode case
// folding of every character ("CAFÉ" and "café", "ÜBER" and "über" fold
// alike). The history search folds both the typed text and the stored
// texts with it (the store's SQL function, the search index), and the
// catalogue import compares names by it.
QString foldedText(QStringView text);

} // namespace varnoq
