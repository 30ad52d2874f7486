#pragma once

#include "HomeShellServices.h"
#include "ShellNavBarState.h"
#include "core/CashierPermission.h"

#include <QColor>
#include <QObject>
#include <QSet>
#include <QVariantList>

namespace varnoq {

class Container;
class ShellTimers;

// The home shell: which tabs the signed-in person may see, the active tab
// and its fallback, the tabs kept alive, the settings tab's badge, the
// session layer, and the shell's duties while it is open (the sync
// scheduler, the update checks, the owner-PIN offer, the catalogue opened
// when it is empty, the lapse check on return to the foreground).
class HomeShellController : public QObject {
    Q_OBJECT
    // Shown tabs in index order: {index, label, icon, badge, badgeTone}
    // (badgeTone "primary", or "" for the navigation's own badge colour).
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY tabsChanged)
    // The tab drawn now (0 while the stored one is not shown).
    Q_PROPERTY(int activeTab READ activeTab NOTIFY tabsChanged)
    // Its position among the shown tabs.
    Q_PROPERTY(int selectedPosition READ selectedPosition NOTIFY tabsChanged)
    Q_PROPERTY(bool settingsShown READ settingsShown NOTIFY tabsChanged)
    Q_PROPERTY(bool sessionPageWanted READ sessionPageWanted NOTIFY sessionChanged)
    Q_PROPERTY(bool tillLocked READ tillLocked NOTIFY sessionChanged)
    Q_PROPERTY(bool demoMode READ demoMode NOTIFY demoModeChanged)
    Q_PROPERTY(bool navRevealed READ navRevealed NOTIFY navRevealedChanged)
    Q_PROPERTY(QString shopName READ shopName NOTIFY shopNameChanged)
    Q_PROPERTY(QString shopTooltip READ shopTooltip NOTIFY shopNameChanged)
    Q_PROPERTY(QObject* navBar READ navBar CONSTANT)

public:
    HomeShellController(Container& container, ShellTimers& timers, HomeShellServices services,
                        QObject* parent = nullptr);
    ~HomeShellController() override;

    QVariantList tabs() const;
    int activeTab() const { return _shownActive; }
    int selectedPosition() const;
    bool settingsShown() const { return _shown.contains(4); }
    bool sessionPageWanted() const { return _tillLocked || _sessionPageOpen; }
    bool tillLocked() const { return _tillLocked; }
    bool demoMode() const { return _demoMode; }
    bool navRevealed() const { return !_cartPanelOpen; }
    QString shopName() const { return _shopName; }
    QString shopTooltip() const;
    QObject* navBar() { return &_navBar; }
    const QList<int>& shownTabs() const { return _shown; }
    const QSet<int>& visitedTabs() const { return _visited; }
    bool badge() const { return _badge; }
    bool badgeInPrimary() const { return _badgePrimary; }
    bool ownerPinOfferBusy() const { return _promptBusy; }

    // Whether the body of a tab is built: tab 0 always; another when it is
    // shown and has been visited (or is active).
    Q_INVOKABLE bool tabBuilt(int tab) const;
    // A tap on the navigation at a position of the shown tabs.
    Q_INVOKABLE void selectPosition(int position);
    // Visits the tab, makes it active and renews the till session.
    Q_INVOKABLE void select(int tab);
    // Opens the session page over the shell; closes it again.
    Q_INVOKABLE void openSession();
    Q_INVOKABLE void resume();
    // The application came back to the foreground.
    Q_INVOKABLE void resumed();
    // The bar's width changed its item count or motion switch.
    Q_INVOKABLE void updateNavBar(bool motionEnabled);

    // The page of a permission: nobody signed in -> only without an owner
    // lock; the owner -> always; a cashier -> with the permission (settings
    // also without an owner lock).
    bool pageVisible(CashierPermission permission) const;

signals:
    void tabsChanged();
    void sessionChanged();
    void demoModeChanged();
    void navRevealedChanged();
    void shopNameChanged();

private:
    void open();
    void rebuild();
    void offerOwnerPin();
    void dismissOwnerPin();
    void checkForUpdates();

    Container& _container;
    ShellTimers& _timers;
    HomeShellServices _services;
    ShellNavBarState _navBar;
    QSet<int> _visited{0};
    QList<int> _shown{0, 1, 2};
    int _shownActive = 0;
    bool _fallbackPending = false;
    bool _tillLocked = true;
    bool _sessionPageOpen = false;
    bool _demoMode = false;
    bool _cartPanelOpen = false;
    bool _badge = false;
    bool _badgePrimary = false;
    bool _syncFailed = false;
    bool _updateReady = false;
    bool _promptBusy = false;
    bool _catalogueChecked = false;
    bool _motionEnabled = true;
    QString _shopName;
    QString _catalogueLabel;
    QString _catalogueIcon;
    int _updateDelay = 0;
    int _updateTimer = 0;
    bool _closed = false;
    // The keyboard's scans are held while the session page is wanted.
    bool _keyboardCovered = false;
};

} // namespace varnoq
