#pragma once

#include "core/Clock.h"
#include "core/scanner/HardwareScanState.h"
#include "data/db/StockedProduct.h"
#include "features/checkout/CheckoutFlow.h"
#include "features/checkout/CheckoutSuccessController.h"
#include "features/checkout/PaymentController.h"
#include "features/session/AccessGate.h"
#include "features/checkout/Payment.h"
#include "features/history/ReceiptSources.h"
#include "varnoq_l10n/AppLocalizations.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace varnoq {

class CartLineModel;
class CategoryBarState;
class CategoryPager;
class CheckoutCatalogue;
class Container;
class PanelDrag;
class SyncTrigger;

// The "Kasir" tab: one sale flow for the screen's whole life, the product
// pages by category with search, the cart in three stages (cart, payment,
// success), held carts, the order context, and every road a product takes
// into the cart (a tap, Enter in the search field, the scanner route, a
// keyboard-wedge scanner). The QML lays it out wide (products beside a fixed
// cart pane) or narrow (a sliding cart panel and a pushed charge screen) and
// shows the dialogs and sheets it asks for.
class CheckoutScreenController : public QObject, public HardwareScanState
{
    Q_OBJECT
    Q_PROPERTY(QObject* flow READ flowObject CONSTANT)
    Q_PROPERTY(int noteMaxLength MEMBER kNoteMaxLength CONSTANT)
    Q_PROPERTY(QObject* pager READ pagerObject CONSTANT)
    Q_PROPERTY(QObject* categoryBar READ categoryBarObject CONSTANT)
    Q_PROPERTY(QObject* catalogue READ catalogueObject CONSTANT)
    Q_PROPERTY(QObject* lines READ linesObject CONSTANT)
    Q_PROPERTY(QObject* panelDrag READ panelDragObject CONSTANT)
    Q_PROPERTY(QVariantMap text READ text CONSTANT)
    Q_PROPERTY(int stage READ stageIndex NOTIFY changed)
    Q_PROPERTY(bool forward READ forward NOTIFY changed)
    Q_PROPERTY(bool completing READ completing NOTIFY changed)
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed)
    Q_PROPERTY(bool fnb READ fnb NOTIFY changed)
    Q_PROPERTY(bool menuList READ menuList NOTIFY changed)
    Q_PROPERTY(QString shopName READ shopName NOTIFY changed)
    Q_PROPERTY(bool hasOperator READ hasOperator NOTIFY changed)
    Q_PROPERTY(QString operatorName READ operatorName NOTIFY changed)
    // The origin of the running avatar flight ("tillHeader", "compactHeader",
    // "rail"), "" while none runs: the avatar it left stays faded out.
    Q_PROPERTY(QString flyingFrom READ flyingFrom NOTIFY flyingFromChanged)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(bool cartEmpty READ cartEmpty NOTIFY changed)
    Q_PROPERTY(QString itemsText READ itemsText NOTIFY changed)
    Q_PROPERTY(qint64 total READ total NOTIFY changed)
    Q_PROPERTY(qint64 due READ due NOTIFY changed)
    // The amount due does not fit (a cart note of before the amount bound).
    Q_PROPERTY(bool dueUnreadable READ dueUnreadable NOTIFY changed)
    Q_PROPERTY(QString taxNote READ taxNote NOTIFY changed)
    Q_PROPERTY(QString payLabel READ payLabel NOTIFY changed)
    Q_PROPERTY(int heldCount READ heldCount NOTIFY changed)
    Q_PROPERTY(QString heldText READ heldText NOTIFY changed)
    Q_PROPERTY(QString heldTotalText READ heldTotalText NOTIFY changed)
    Q_PROPERTY(QVariantList heldCarts READ heldCarts NOTIFY changed)
    Q_PROPERTY(QString orderType READ orderType NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(bool hasNote READ hasNote NOTIFY changed)
    Q_PROPERTY(QString panelLineText READ panelLineText NOTIFY changed)
    Q_PROPERTY(bool cartOpen READ cartOpen NOTIFY changed)
    Q_PROPERTY(bool chipBarShown READ chipBarShown NOTIFY changed)
    Q_PROPERTY(QObject* payment READ paymentObject NOTIFY stageObjectsChanged)
    Q_PROPERTY(QObject* success READ successObject NOTIFY stageObjectsChanged)

public:
    struct Services {
        // Products, categories, profile, business mode, operator, shell tab,
        // cart panel and session page; the store's PosDao and system entries.
        Container* container = nullptr;
        // Asked after every recorded sale; null: the container's scheduler.
        SyncTrigger* syncTrigger = nullptr;
        // The gate in front of the discount; null: always allowed.
        std::function<std::unique_ptr<AccessGate>()> makeGate;
        // Receipt printing of the success view; none: the container's.
        std::optional<ReceiptSources> receipt;
        // An unexpected failure while recording a sale.
        std::function<void(std::exception_ptr)> recordFailure;
        std::shared_ptr<const Clock> clock;
        HardwareKeyboard* keyboard = HardwareKeyboard::instance();
        const Clock* scanClock = &Clock::system();
    };

    explicit CheckoutScreenController(Services services, QObject* parent = nullptr);
    ~CheckoutScreenController() override;

    CheckoutFlow& flow() { return *_flow; }
    CategoryPager& pager() { return *_pager; }
    CheckoutCatalogue& catalogue() { return *_catalogue; }
    CartLineModel& lines() { return *_lines; }
    PaymentController* payment() const { return _payment; }
    CheckoutSuccessController* success() const { return _success; }

    QVariantMap text() const { return _text; }
    int stageIndex() const { return _flow->stageIndex(); }
    CartStage stage() const { return _flow->stage(); }
    bool forward() const { return _flow->forward(); }
    bool completing() const { return _flow->completing(); }
    bool wide() const { return _wide; }
    void setWide(bool wide);
    bool fnb() const { return _fnb; }
    bool menuList() const { return _menuList; }
    QString shopName() const { return _shopName; }
    bool hasOperator() const;
    QString operatorName() const;
    QString flyingFrom() const { return _flyingFrom; }
    QString query() const { return _query; }
    bool cartEmpty() const { return _flow->draft().isEmpty(); }
    QString itemsText() const;
    qint64 total() const { return _flow->total(); }
    // The amount due; 0 when it cannot be read (see dueUnreadable).
    qint64 due() const;
    std::optional<qint64> checkedDue() const;
    bool dueUnreadable() const;
    QString taxNote() const;
    QString payLabel() const;
    int heldCount() const { return int(_flow->draft().held().size()); }
    QString heldText() const;
    QString heldTotalText() const;
    QVariantList heldCarts() const;
    QString orderType() const;
    QString note() const;
    bool hasNote() const { return !note().isEmpty(); }
    QString contextLabel() const;
    QString panelLineText() const;
    bool cartOpen() const { return _cartOpen; }
    bool chipBarShown() const;
    bool hardwareRouteCurrent() const { return hardwareScanRouteIsCurrent(); }

    // A tap on a product row or card.
    Q_INVOKABLE void add(const QString& productId);
    // The answer of the oversell question asked for the last tap.
    Q_INVOKABLE void answerOversell(bool yes);
    // Every edit of the search field.
    Q_INVOKABLE void searchEdited(const QString& text);
    // Enter in the search field: the text is a barcode. True when something
    // was added (the field empties); false leaves the text selected.
    Q_INVOKABLE bool submitSearch(const QString& text);
    Q_INVOKABLE void clearSearch();
    // Codes from any road; whether anything was added.
    bool applyScan(const QStringList& codes);
    // The search field's scan button: asks for the scanner route with a
    // session controller; its answer comes back through scanFinished.
    Q_INVOKABLE void scan();
    Q_INVOKABLE void scanFinished(const QVariant& codes);
    // A sheet or scan session this screen made has closed: it goes (QML may
    // not destroy an object with a C++ parent).
    Q_INVOKABLE void releaseSurface(QObject* controller);
    Q_INVOKABLE void addCustomItem();
    Q_INVOKABLE void setMenuList(bool on);
    Q_INVOKABLE void pay();
    void complete(const Payment& payment);
    Q_INVOKABLE void dismissSuccess();
    // The printer chooser of the success view ("Atur printer"), as in the
    // settings; the sheet that shows it owns it.
    Q_INVOKABLE QObject* createPrinterSheet();
    Q_INVOKABLE void hold();
    Q_INVOKABLE void showHeld();
    Q_INVOKABLE void resume(const QString& heldId);
    Q_INVOKABLE void discard(const QString& heldId);
    Q_INVOKABLE void setQuantity(const QString& productId, qint64 quantity);
    Q_INVOKABLE void setOrderType(const QString& wire);
    Q_INVOKABLE void editNote();
    // The order note's longest text, in characters; a longer one is cut.
    static constexpr int kNoteMaxLength = 200;
    // The note sheet's answer: a text (empty clears the note) or null.
    Q_INVOKABLE void noteSheetClosed(const QVariant& result);
    Q_INVOKABLE void setCartOpen(bool open);
    Q_INVOKABLE void endPanelDrag(qreal velocity);
    Q_INVOKABLE void panelLeft();
    // F2, Ctrl+F, Meta+F: true when the search field should take the focus.
    Q_INVOKABLE bool focusSearch();
    Q_INVOKABLE void escape();
    // A back request; the screen itself never closes.
    Q_INVOKABLE void back();
    // A tap on the cashier's face (the header's chip, or the compact
    // header's face) whose box on the window is `faceRect`: records the
    // avatar flight from it when it is laid out, then opens the session page.
    Q_INVOKABLE void operatorTapped(const QRectF& faceRect, bool compact);
    Q_INVOKABLE void openCatalogue();
    // "{count} transaksi", the held-carts sheet's subtitle.
    Q_INVOKABLE QString heldCountText(int count) const;
    // A dialog, sheet or route over the screen opened or closed: scans from
    // a keyboard-wedge scanner wait meanwhile.
    Q_INVOKABLE void overlayOpened();
    Q_INVOKABLE void overlayClosed();
    // The screen is shown (the QML came up) or gone.
    Q_INVOKABLE void close();

signals:
    void changed();
    void flyingFromChanged();
    void stageObjectsChanged();
    void oversellRequested(QObject* question);
    void customItemRequested(QObject* sheet);
    void scanRouteRequested(QObject* session);
    void heldSheetRequested();
    void noteSheetRequested(const QString& note);
    void snackBar(const QString& text, bool error);
    void focusSearchRequested();
    void searchCleared();
    void searchSelectAll();
    void searchBlurred();
    // The narrow layout pushes the charge screen.
    void chargeRequested();

protected:
    bool hardwareScanEnabled() const override;
    bool hardwareScanRouteIsCurrent() const override;
    void onHardwareScan(const QString& code) override;

private:
    QObject* flowObject() const { return _flow; }
    QObject* pagerObject() const;
    QObject* categoryBarObject() const;
    QObject* catalogueObject() const;
    QObject* linesObject() const;
    QObject* panelDragObject() const;
    QObject* paymentObject() const;
    QObject* successObject() const;

    void restore();
    void follow();
    void flowChanged();
    void syncStageObjects();
    static void retire(QObject* stageObject);
    void addNow(const StockedProduct& product);
    void finishComplete(const std::optional<SaleView>& sale);
    void completeFailed(std::exception_ptr error);
    qint64 taxRateBp() const;
    bool taxInclusive() const;
    std::optional<HeldCart> heldById(const QString& id) const;
    PosDao dao() const;

    // What the success view prints with: the given sources or the container's.
    ReceiptSources _receiptSources() const;

    Services _services;
    std::shared_ptr<const AppLocalizations> _strings;
    QVariantMap _text;
    CheckoutFlow* _flow = nullptr;
    CategoryPager* _pager = nullptr;
    CategoryBarState* _categoryBar = nullptr;
    CheckoutCatalogue* _catalogue = nullptr;
    CartLineModel* _lines = nullptr;
    PanelDrag* _panelDrag = nullptr;
    QPointer<PaymentController> _payment;
    QPointer<CheckoutSuccessController> _success;
    std::unique_ptr<AccessGate> _gate;

    bool _wide = true;
    bool _fnb = false;
    bool _menuList = false;
    QString _shopName;
    QString _query;
    QString _flyingFrom;
    bool _cartOpen = false;
    int _overlays = 0;
    bool _closed = false;
    std::optional<QString> _oversellFor;
};

} // namespace varnoq
