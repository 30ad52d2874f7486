#pragma once

#include "ContainerValues.h"
#include "CursorBlinkRest.h"
#include "GateController.h"
#include "HomeShellServices.h"
#include "VarnoqApp.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class QQmlEngine;

namespace varnoq {

class Container;
class ShellTimers;

// What the root page and its screens reach from QML (the context property
// "shell"): the application root, the gate, and factories of the screens'
// controllers, each owned by the QML item that asks for it.
class ShellRoot : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* app READ app CONSTANT)
    Q_PROPERTY(QObject* gate READ gate CONSTANT)
    Q_PROPERTY(QVariantMap strings READ strings CONSTANT)
    // The container's values QML binds to directly (ContainerValues), made on
    // first use.
    Q_PROPERTY(QObject* values READ values CONSTANT)

public:
    ShellRoot(Container& container, ShellTimers& timers, QObject* parent = nullptr);

    // The root page's address.
    static QUrl rootPage();

    Container& container() { return _container; }
    ShellTimers& timers() { return _timers; }
    QObject* app() { return &_app; }
    QObject* gate() { return &_gate; }
    GateController& gateController() { return _gate; }
    QVariantMap strings() const { return _app.strings(); }
    QObject* values();

    // Replaces the services the home shell starts (tests); by default they
    // are the container's, with the owner-PIN sheet over the shell.
    void setHomeShellServices(std::function<HomeShellServices()> make) { _homeShellServices = std::move(make); }

    // The address of a screen that later work plugs in by name
    // ("CheckoutScreen", "SessionScreen", ...); a stand-in until then.
    Q_INVOKABLE QUrl screenUrl(const QString& name) const;
    void setScreenUrl(const QString& name, const QUrl& url) { _screens.insert(name, url); }

    // Makes a controller of some screen over this root; `owner` is the QML
    // item that asks for it and owns it.
    using ControllerFactory = std::function<QObject*(ShellRoot& shell, QObject* owner)>;
    // Screens register their controllers by name (see FeatureScreens).
    void setControllerFactory(const QString& name, ControllerFactory make);
    // The registered controller `name`, owned by `owner`; null when none is.
    Q_INVOKABLE QObject* createController(const QString& name, QObject* owner);

    // The navigation's measures (see ShellNavGeometry).
    Q_INVOKABLE qreal navLabelHeight(qreal textScale) const;
    Q_INVOKABLE qreal navBarHeight(qreal labelHeight) const;
    Q_INVOKABLE qreal navSlotWidth(qreal width, int count) const;
    Q_INVOKABLE qreal navDropOffset(qreal barHeight) const;
    Q_INVOKABLE qreal navPillLeft(int selected, qreal slotWidth) const;
    Q_INVOKABLE qreal navShift(qreal dropOffset, qreal appear) const;
    Q_INVOKABLE qreal railRowHeight(qreal labelHeight) const;
    Q_INVOKABLE qreal railPitch(qreal labelHeight) const;
    Q_INVOKABLE qreal railHeight(int count, qreal labelHeight) const;
    Q_INVOKABLE qreal railPillTop(int position, qreal labelHeight) const;

    Q_INVOKABLE QObject* createHomeShell(QObject* owner);
    Q_INVOKABLE QObject* createOnboarding(QObject* owner);
    Q_INVOKABLE QObject* createDemoBanner(QObject* owner);
    Q_INVOKABLE QObject* createSyncDisplay(QObject* owner);
    Q_INVOKABLE QObject* createSyncDetail(QObject* owner);
    // The session page's controller, its sheets shown over `owner` (an item).
    Q_INVOKABLE QObject* createSessionPage(QObject* owner);
    Q_INVOKABLE QObject* createRailIdentity(QObject* owner);

    // The home shell controller of the open shell, or null.
    QObject* homeShell() const { return _homeShell; }

private:
    Container& _container;
    ShellTimers& _timers;
    CursorBlinkRest _blinkRest;
    VarnoqApp _app;
    GateController _gate;
    std::function<HomeShellServices()> _homeShellServices;
    QPointer<QObject> _homeShell;
    ContainerValues* _values = nullptr;
    QHash<QString, QUrl> _screens;
    QHash<QString, ControllerFactory> _factories;
};

} // namespace varnoq
