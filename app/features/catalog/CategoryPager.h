#pragma once

#include "data/db/schema/CategoryRow.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace varnoq {

// The category pages of a browsing screen (checkout and catalogue): the
// list of pages, the selected page and the page view that shows them, kept
// in step with the chip row. A page id is none for the all page ("Semua"),
// a category id, or the empty text for products without an active category
// ("Lainnya").
//
// The page view is the QML one: it tells the pager when it is attached and
// where it stands (attachView, viewMoved, animationEnded) and follows
// jumpRequested / animateRequested. `changed` is the hosts' rebuild signal:
// it fires whenever selectedId changes (also on reset).
class CategoryPager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant selectedId READ selectedIdValue NOTIFY changed)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(QVariantList pages READ pagesValue NOTIFY pagesChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY pagesChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)

public:
    using PageId = std::optional<QString>;
    // Runs a step after the frame being drawn; by default on the next turn
    // of the event loop.
    using AfterFrame = std::function<void(std::function<void()>)>;

    static constexpr int kAnimationMs = 200;

    explicit CategoryPager(QObject* parent = nullptr);

    void setAfterFrame(AfterFrame afterFrame) { _afterFrame = std::move(afterFrame); }

    const PageId& selectedId() const { return _selectedId; }
    const std::vector<PageId>& pages() const { return _pages; }
    int pageCount() const { return int(_pages.size()); }
    int selectedIndex() const;
    bool animating() const { return _animating; }
    const QString& pagesKey() const { return _pagesKey; }

    // With the category rows of every build (empty while they load).
    void sync(const std::vector<CategoryRow>& categories);
    // A chip was chosen.
    void select(const PageId& pageId);
    // The page view settled on a page after a swipe.
    Q_INVOKABLE void onPageChanged(int index);
    // Back to the all page.
    Q_INVOKABLE void reset();

    // QML: a chip's page id (null for the all page).
    Q_INVOKABLE void selectPage(const QVariant& pageId);
    // QML: the page view came and went, moved, and ended an animation.
    Q_INVOKABLE void attachView(bool attached);
    Q_INVOKABLE void viewMoved(qreal page);
    Q_INVOKABLE void animationEnded();

    bool viewAttached() const { return _viewAttached; }

    static QVariant toValue(const PageId& id);
    static PageId fromValue(const QVariant& value);

signals:
    void changed();
    void pagesChanged();
    void animatingChanged();
    // Show page `index` at once.
    void jumpRequested(int index);
    // Glide to page `index` over kAnimationMs (at once while motion is
    // off), then call animationEnded.
    void animateRequested(int index);

private:
    QVariant selectedIdValue() const { return toValue(_selectedId); }
    QVariantList pagesValue() const;
    int indexOf(const PageId& id) const;
    std::optional<int> viewPage() const;
    void afterPagesChanged();
    void setAnimating(bool value);

    AfterFrame _afterFrame;
    PageId _selectedId;
    std::vector<PageId> _pages{std::nullopt};
    QString _pagesKey;
    bool _animating = false;
    bool _viewAttached = false;
    std::optional<qreal> _viewPage;
};

} // namespace varnoq
