/*
 * Declares the concrete string table by expanding the three lists of texts once more, this time as
 * overrides. The base class expands the same lists into pure virtual functions, so both classes
 * gain or lose a member together. The bodies are generated in the matching source file, and
 * callers normally work through the base class pointer that the lookup functions return.
 */
#pragma once

#include "varnoq_l10n/AppLocalizations.h"

namespace varnoq {

// The Indonesian string table (locale "id"). Stateless and immutable.
class AppLocalizationsId final : public AppLocalizations {
public:
// `override` makes the compiler compare each generated signature with the base class, so a
// difference between these macros and those in AppLocalizations stops the build instead of
// creating an unrelated function.
#define VARNOQ_L10N_OVERRIDE_FIXED(key, text) QString key() const override;
// The argument kind in a row, such as Int, is a short name that becomes l10n_args::Int. It has to
// be resolved exactly as in the base class for the signatures to match.
#define VARNOQ_L10N_OVERRIDE_1(key, t1, a1, tmpl) QString key(l10n_args::t1 a1) const override;
// The two arguments keep the order of the row, and callers pass them by position.
#define VARNOQ_L10N_OVERRIDE_2(key, t1, a1, t2, a2, tmpl) \
    QString key(l10n_args::t1 a1, l10n_args::t2 a2) const override;
    // All three lists must be expanded. Leaving one out would leave pure virtual functions without
    // an override, and make_shared could no longer create the class. The helper macros are
    // undefined right after use so that they do not leak into files that include this one.
    VARNOQ_FIXED_TEXTS(VARNOQ_L10N_OVERRIDE_FIXED)
    VARNOQ_VALUE_TEXTS_1(VARNOQ_L10N_OVERRIDE_1)
    VARNOQ_VALUE_TEXTS_2(VARNOQ_L10N_OVERRIDE_2)
#undef VARNOQ_L10N_OVERRIDE_FIXED
#undef VARNOQ_L10N_OVERRIDE_1
#undef VARNOQ_L10N_OVERRIDE_2
};

} // namespace varnoq
