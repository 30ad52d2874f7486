/*
 * Maps a caught failure to the text shown on screen. The exception_ptr overload rethrows the
 * captured error to recover its type and hands it to the other overload, which looks up a
 * SyncException's code in a fixed table. Neither overload keeps state, and the sentences come from
 * the strings object of each call.
 */
#include "core/LocalizedError.h"

#include "core/SyncException.h"

namespace varnoq {

namespace {

using Text = QString (AppLocalizations::*)() const;

// Ties an error code to a member function, not to finished text, so the sentence is fetched from
// whichever AppLocalizations object the caller passes. Several codes may share one function, as
// "validation_failed" and "invalid_json" do.
struct CodeText {
    QLatin1StringView code;
    Text text;
};

// Server and client error codes and their sentences.
constexpr CodeText codeTexts[] = {
    {QLatin1StringView("network"), &AppLocalizations::errorNetwork},
    {QLatin1StringView("timeout"), &AppLocalizations::errorTimeout},
    {QLatin1StringView("unauthorized"), &AppLocalizations::errorUnauthorized},
    {QLatin1StringView("invalid_credentials"), &AppLocalizations::errorInvalidCredentials},
    {QLatin1StringView("invalid_code"), &AppLocalizations::errorInvalidCode},
    {QLatin1StringView("code_unconfirmed"), &AppLocalizations::errorCodeUnconfirmed},
    {QLatin1StringView("email_unverified"), &AppLocalizations::errorEmailUnverified},
    {QLatin1StringView("forbidden"), &AppLocalizations::errorForbidden},
    {QLatin1StringView("not_found"), &AppLocalizations::errorNotFound},
    {QLatin1StringView("conflict"), &AppLocalizations::errorConflict},
    {QLatin1StringView("email_taken"), &AppLocalizations::errorEmailTaken},
    {QLatin1StringView("phone_taken"), &AppLocalizations::errorPhoneTaken},
    {QLatin1StringView("till_revoked"), &AppLocalizations::errorTillRevoked},
    {QLatin1StringView("already_verified"), &AppLocalizations::errorAlreadyVerified},
    {QLatin1StringView("store_inactive"), &AppLocalizations::errorStoreInactive},
    {QLatin1StringView("store_deleted"), &AppLocalizations::errorStoreDeleted},
    {QLatin1StringView("validation_failed"), &AppLocalizations::errorValidationFailed},
    {QLatin1StringView("invalid_json"), &AppLocalizations::errorValidationFailed},
    {QLatin1StringView("rate_limited"), &AppLocalizations::errorRateLimited},
    {QLatin1StringView("store_suspended"), &AppLocalizations::errorStoreInactive},
    {QLatin1StringView("ai_unavailable"), &AppLocalizations::errorPhotoUnreadable},
    {QLatin1StringView("server_error"), &AppLocalizations::errorServer},
    {QLatin1StringView("payload_too_large"), &AppLocalizations::errorPhotoTooLarge},
    {QLatin1StringView("invalid_response"), &AppLocalizations::errorServer},
};

} // namespace

QString localizedError(const AppLocalizations& strings, const std::exception& error)
{
    // The pointer form of the cast gives null for another type instead of throwing. It sees the
    // real type only because the error arrives by reference; a copy as std::exception would lose
    // the code and message.
    const auto* sync = dynamic_cast<const SyncException*>(&error);
    if (!sync)
        return QString::fromUtf8(error.what());
    for (const CodeText& entry : codeTexts) {
        if (sync->code() == entry.code)
            return (strings.*entry.text)();
    }
    return sync->message().isEmpty() ? strings.errorGeneric() : sync->message();
}

QString localizedError(const AppLocalizations& strings, const std::exception_ptr& error)
{
    // Rethrowing is the standard way to look inside an exception_ptr. A null pointer must not be
    // rethrown, so it skips that step and ends at the generic sentence.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // Catching by reference keeps the derived type, so the other overload can still recognise
        // a SyncException.
        return localizedError(strings, e);
    } catch (...) {
    }
    return strings.errorGeneric();
}

} // namespace varnoq
