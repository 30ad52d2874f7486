#pragma once

#include <QObject>

namespace varnoq {

// What the account form does: create an account or sign in.
namespace AuthModes {
Q_NAMESPACE
enum class AuthMode { registerAccount, login };
Q_ENUM_NS(AuthMode)
} // namespace AuthModes

using AuthModes::AuthMode;

} // namespace varnoq
