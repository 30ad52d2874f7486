#pragma once

#include "varnoq_l10n/AppLocalizationsTexts.h"

#include <QLocale>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>

namespace varnoq {

// Argument kinds of the texts built from values.
namespace l10n_args {
using Int = qint64;
using Text = const QString&;
using Any = const QVariant&;
}

// The string table: every text the user sees or that gets printed, one member
// per key. Fixed texts take no argument; texts built from values take their
// values in template order. The texts themselves live in
// AppLocalizationsTexts.h (one line each); AppLocalizationsId is the only table.
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;

#define VARNOQ_L10N_DECLARE_FIXED(key, text) virtual QString key() const = 0;
#define VARNOQ_L10N_DECLARE_1(key, t1, a1, tmpl) virtual QString key(l10n_args::t1 a1) const = 0;
#define VARNOQ_L10N_DECLARE_2(key, t1, a1, t2, a2, tmpl) \
    virtual QString key(l10n_args::t1 a1, l10n_args::t2 a2) const = 0;
    VARNOQ_FIXED_TEXTS(VARNOQ_L10N_DECLARE_FIXED)
    VARNOQ_VALUE_TEXTS_1(VARNOQ_L10N_DECLARE_1)
    VARNOQ_VALUE_TEXTS_2(VARNOQ_L10N_DECLARE_2)
#undef VARNOQ_L10N_DECLARE_FIXED
#undef VARNOQ_L10N_DECLARE_1
#undef VARNOQ_L10N_DECLARE_2

    // Whether the table serves this locale: its language is Indonesian ("id",
    // or the legacy "in"); country and script do not matter.
    static bool isSupported(const QLocale& locale);
    static bool isSupported(const QString& localeName);
};

// Raised when a table is asked for a language other than Indonesian.
class UnsupportedLocaleError : public std::invalid_argument {
public:
    explicit UnsupportedLocaleError(const QString& localeName);
};

// A new Indonesian table for an Indonesian locale; any other language raises
// UnsupportedLocaleError naming the locale.
std::shared_ptr<const AppLocalizations> lookupAppLocalizations(const QLocale& locale);
std::shared_ptr<const AppLocalizations> lookupAppLocalizations(const QString& localeName);

} // namespace varnoq
