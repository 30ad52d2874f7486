#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace varnoq {

// A locale as the platform reports it: a language code and, when given, a
// region code ("en-US", "id", "zh_Hans_CN"). Unlike QLocale it keeps a missing
// region missing. Deprecated codes are replaced by their current ones
// (language "in" by "id"; regions BU, DD, FX, TP, YD, ZR by MM, DE, FR, TL, YE, CD).
class LocaleTag {
public:
    LocaleTag(QString languageCode, std::optional<QString> regionCode);

    const QString& languageCode() const { return _languageCode; }
    const std::optional<QString>& regionCode() const { return _regionCode; }

    // Reads BCP 47 tags and POSIX names ("en_US.UTF-8"); the script part is skipped.
    static LocaleTag parse(QStringView tag);

    friend bool operator==(const LocaleTag&, const LocaleTag&) = default;

private:
    QString _languageCode;
    std::optional<QString> _regionCode;
};

// The currency proposed for a new store from a locale: by region, then by
// language, else "IDR".
QString detectCurrency(const LocaleTag& locale);

// The first of the user's preferred locales; Indonesian in Indonesia when the
// platform reports none.
LocaleTag systemLocale();

} // namespace varnoq
