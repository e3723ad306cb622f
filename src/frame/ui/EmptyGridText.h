#pragma once

#include <QObject>
#include <QString>

class QAbstractItemView;

// Paints a text in the middle of a grid that has no rows, so an empty list reads as empty and not
// as broken.
class EmptyGridText : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* DefaultText = "<Ingen data>";

    // The view owns the painter; a second call on the same view only changes the text.
    static void attach(QAbstractItemView* view, const QString& text = QString::fromUtf8(DefaultText));
    // The text shown on that view, empty when none is attached.
    static QString textOf(const QAbstractItemView* view);
    // True when the view has nothing to show and the text is painted.
    static bool isShowing(const QAbstractItemView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EmptyGridText(QAbstractItemView* view, const QString& text);

    QAbstractItemView* view_;
    QString text_;
};
