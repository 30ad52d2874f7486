#pragma once

#include "core/ReleaseVersion.h"
#include "data/update/AppInstaller.h"

#include <QString>

#include <optional>

namespace varnoq {

// A release offered by the update feed.
struct AppUpdate
{
    ReleaseVersion version;
    AppInstaller installer;
    std::optional<QString> notes;

    bool operator==(const AppUpdate&) const = default;
};

} // namespace varnoq
