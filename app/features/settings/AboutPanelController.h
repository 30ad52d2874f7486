#pragma once

#include "data/update/UpdateState.h"

#include <QObject>
#include <QString>

#include <functional>

namespace varnoq {

class AppLocalizations;
class SheetHost;

// The "Tentang" panel of the settings: the application's version and, where
// the updater works, its state: check, download progress, and install after
// a confirmation (the application then closes).
class AboutPanelController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString versionText READ versionText NOTIFY changed)
    Q_PROPERTY(bool supported READ supported NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool checkOffered READ checkOffered NOTIFY changed)
    Q_PROPERTY(bool progressShown READ progressShown NOTIFY changed)
    // 0..1 while downloading; -1 for a bar without a value.
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY changed)
    Q_PROPERTY(bool installOffered READ installOffered NOTIFY changed)

public:
    struct Actions {
        // A visible check (and download of a newer release).
        std::function<void()> check;
        // Starts the downloaded installer.
        std::function<void()> install;
    };

    AboutPanelController(Actions actions, SheetHost& host, QObject* parent = nullptr);

    // The updater's state, as it changes.
    void setState(const UpdateState& state);
    const UpdateState& state() const { return _state; }

    QString versionText() const;
    bool supported() const { return _state.supported; }
    QString statusText() const;
    bool failed() const { return _state.phase == UpdatePhase::failed; }
    bool checkOffered() const;
    bool progressShown() const;
    double progress() const;
    QString notes() const;
    bool installOffered() const { return _state.phase == UpdatePhase::ready; }

    Q_INVOKABLE void check();
    // Asks "Pasang pembaruan?" for the release found; nothing without one.
    Q_INVOKABLE void apply();
    // The answer: true only for "Pasang".
    Q_INVOKABLE void answerInstall(bool install);

    // The status line for a state.
    static QString statusOf(const AppLocalizations& strings, const UpdateState& state);

signals:
    void changed();
    // The question before installing, with its body text.
    void installQuestion(const QString& body);

private:
    Actions _actions;
    SheetHost& _host;
    UpdateState _state;
    bool _asking = false;
};

} // namespace varnoq
