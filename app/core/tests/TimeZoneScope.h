#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace varnoq::test_support {

// Runs a block with TZ set to the given zone, and restores it after.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone)
        : _hadOld(qEnvironmentVariableIsSet("TZ"))
        , _old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        if (_hadOld)
            qputenv("TZ", _old);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    bool _hadOld;
    QByteArray _old;
};

} // namespace varnoq::test_support
