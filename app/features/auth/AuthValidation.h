#pragma once

#include <QString>

namespace varnoq {

// The form checks of the account and reset forms.
// An e-mail address: no white space or "@" in either part and a dot in the
// domain part; tested on the trimmed text.
bool isPlausibleEmail(const QString& text);
// Exactly six digits, tested on the trimmed text.
bool isSixDigitCode(const QString& text);

} // namespace varnoq
