#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <optional>

namespace varnoq {

// The application's version as the updater compares and shows it:
// major.minor.patch with a build number, "1.2.3+45". Immutable.
class ReleaseVersion {
public:
    ReleaseVersion(std::array<int, 3> parts, int build);

    const std::array<int, 3>& parts() const { return _parts; }
    int major() const { return _parts[0]; }
    int minor() const { return _parts[1]; }
    int patch() const { return _parts[2]; }
    int build() const { return _build; }

    // Reads "1.2.3" or "1.2.3+45" (surrounding white space ignored; up to 4
    // digits per part, up to 6 for the build, which is 0 when missing).
    static std::optional<ReleaseVersion> tryParse(QStringView text);

    // By major, minor, patch, then build.
    int compareTo(const ReleaseVersion& other) const;
    // Always with the build: "1.2.3+0".
    QString toString() const;

    friend bool operator==(const ReleaseVersion&, const ReleaseVersion&) = default;

private:
    std::array<int, 3> _parts;
    int _build;
};

size_t qHash(const ReleaseVersion& version, size_t seed = 0);

} // namespace varnoq
