/*
 * Keeps the page list, the selected page id and the QML page view in agreement. The selection can
 * change through a chip (select), a swipe (onPageChanged), a reset or the loss of its page (sync).
 * A chip starts a glide during which page reports are ignored, and animationEnded then adopts the
 * page the view stands on. The selection is held as an id, so it survives a reordering of the
 * pages.
 */
#include "CategoryPager.h"

#include "ui/feedback/Haptics.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <cmath>

namespace varnoq {

CategoryPager::CategoryPager(QObject* parent) : QObject(parent)
{
    // The timer is bound to this object, so a pending step is dropped if the pager is destroyed
    // first.
    _afterFrame = [this](std::function<void()> step) {
        QTimer::singleShot(0, this, std::move(step));
    };
}

QVariant CategoryPager::toValue(const PageId& id)
{
    return id ? QVariant(*id) : QVariant();
}

CategoryPager::PageId CategoryPager::fromValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

QVariantList CategoryPager::pagesValue() const
{
    QVariantList list;
    for (const PageId& id : _pages)
        list << toValue(id);
    return list;
}

int CategoryPager::indexOf(const PageId& id) const
{
    for (size_t i = 0; i < _pages.size(); ++i) {
        if (_pages[i] == id)
            return int(i);
    }
    return -1;
}

int CategoryPager::selectedIndex() const
{
    // Falls back to the all page while the selected id is not in the list, as between sync and
    // afterPagesChanged.
    return std::max(0, indexOf(_selectedId));
}

std::optional<int> CategoryPager::viewPage() const
{
    if (!_viewAttached || !_viewPage)
        return std::nullopt;
    // The view reports fractions while moving; 1.6 counts as page 2.
    return int(std::lround(*_viewPage));
}

void CategoryPager::sync(const std::vector<CategoryRow>& categories)
{
    std::vector<PageId> pages{std::nullopt};
    for (const CategoryRow& row : categories) {
        if (row.active)
            pages.emplace_back(row.id);
    }
    // The list starts with the all page, so more than one entry means there is an active category.
    // Without any, the all page stands alone.
    if (pages.size() > 1)
        pages.emplace_back(QString(QLatin1String("")));

    QStringList parts;
    for (const PageId& id : pages)
        parts << (id ? *id : QStringLiteral("null"));
    // The key covers ids and their order but not names, so a rename emits nothing. It is never
    // empty, so the first sync always announces the pages.
    const QString key = parts.join(QChar(0));
    if (key == _pagesKey)
        return;
    _pagesKey = key;
    _pages = std::move(pages);
    emit pagesChanged();
    QPointer<CategoryPager> self(this);
    _afterFrame([self] {
        if (self)
            self->afterPagesChanged();
    });
}

void CategoryPager::afterPagesChanged()
{
    // The selected page may have moved as well as vanished. If it goes from index 2 to 1, the view
    // jumps to 1 while the selected id stays the same and changed is not emitted.
    int index = indexOf(_selectedId);
    if (index < 0) {
        _selectedId = std::nullopt;
        emit changed();
        index = 0;
    }
    if (!_viewAttached)
        return;
    const std::optional<int> current = viewPage();
    if (!current || *current != index)
        emit jumpRequested(index);
}

void CategoryPager::select(const PageId& pageId)
{
    if (pageId == _selectedId)
        return;
    _selectedId = pageId;
    emit changed();
    const int index = indexOf(pageId);
    if (index < 0 || !_viewAttached)
        return;
    // Set before the request, so that pages passed on the way, such as 1 and 2 between 0 and 3, do
    // not become the selection in onPageChanged.
    setAnimating(true);
    emit animateRequested(index);
}

void CategoryPager::selectPage(const QVariant& pageId)
{
    select(fromValue(pageId));
}

void CategoryPager::animationEnded()
{
    if (!_animating)
        return;
    setAnimating(false);
    const std::optional<int> settled = viewPage();
    if (!settled || *settled < 0 || *settled >= pageCount())
        return;
    // A swipe made during the glide wins.
    const PageId& id = _pages[size_t(*settled)];
    if (id != _selectedId) {
        _selectedId = id;
        emit changed();
    }
}

void CategoryPager::onPageChanged(int index)
{
    if (_animating || index < 0 || index >= pageCount())
        return;
    const PageId& id = _pages[size_t(index)];
    if (id == _selectedId)
        return;
    _selectedId = id;
    emit changed();
    // Reached only when a swipe changes the selection; a chip choice returns above because it is
    // animating or already selected.
    Haptics::instance()->selectionClick();
}

void CategoryPager::reset()
{
    _selectedId = std::nullopt;
    emit changed();
    if (_viewAttached)
        emit jumpRequested(0);
}

void CategoryPager::attachView(bool attached)
{
    // A detached view may not report the end of its glide. Clearing the flag keeps onPageChanged
    // from ignoring the next view's swipes.
    _viewAttached = attached;
    if (!attached) {
        _viewPage.reset();
        setAnimating(false);
    }
}

void CategoryPager::viewMoved(qreal page)
{
    _viewPage = page;
}

void CategoryPager::setAnimating(bool value)
{
    if (_animating == value)
        return;
    _animating = value;
    emit animatingChanged();
}

} // namespace varnoq
