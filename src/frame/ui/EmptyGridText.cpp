/*
 * Draws a text over a view without rows by filtering its viewport's paint events. The painter
 * object is a child of the view, which is how the static methods find it again and how it gets
 * freed.
 */
#include "frame/ui/EmptyGridText.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>

namespace {
EmptyGridText* findOn(const QAbstractItemView* view)
{
    // Direct children only, so a painter attached to a view nested inside this one is not taken
    // for its own.
    return view->findChild<EmptyGridText*>(QString(), Qt::FindDirectChildrenOnly);
}
} // namespace

EmptyGridText::EmptyGridText(QAbstractItemView* view, const QString& text)
    : QObject(view)
    , view_(view)
    , text_(text)
{
    // Item views paint on their viewport, so that is where the paint events arrive.
    view->viewport()->installEventFilter(this);
}

void EmptyGridText::attach(QAbstractItemView* view, const QString& text)
{
    if (EmptyGridText* existing = findOn(view)) {
        existing->text_ = text;
        view->viewport()->update();
        return;
    }
    new EmptyGridText(view, text);
}

QString EmptyGridText::textOf(const QAbstractItemView* view)
{
    const EmptyGridText* painter = findOn(view);
    return painter ? painter->text_ : QString();
}

bool EmptyGridText::isShowing(const QAbstractItemView* view)
{
    if (!findOn(view))
        return false;
    const QAbstractItemModel* model = view->model();
    // A view without a model counts as empty. Rows are counted below the root index, which is what
    // the view displays.
    return !model || model->rowCount(view->rootIndex()) == 0;
}

bool EmptyGridText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_->viewport() && event->type() == QEvent::Paint && isShowing(view_)) {
        // The painter ends with this block, before the view handles the same event and opens its
        // own on the viewport.
        QPainter painter(view_->viewport());
        painter.setPen(view_->palette().color(QPalette::PlaceholderText));
        painter.drawText(view_->viewport()->rect(), Qt::AlignCenter, text_);
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_EmptyGridText.cpp"
