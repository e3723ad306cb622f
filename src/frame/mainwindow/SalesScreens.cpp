/*
 * Answers questions about open windows by walking QApplication's top-level widgets afresh on each
 * call, so no list of screens has to be kept up to date. Windows are recognised by the class name
 * in their meta-object.
 */
#include "frame/mainwindow/SalesScreens.h"

#include <QApplication>
#include <QWidget>

namespace {

const QString salesScreenClass = QStringLiteral("TfrmOrdre");

} // namespace

QList<QWidget*> ApplicationSalesScreens::windowsOf(const QStringList& classNames)
{
    QList<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The name is that of the object's own class and must match exactly; a base class's name
        // does not count.
        if (classNames.contains(QString::fromLatin1(window->metaObject()->className())))
            found.append(window);
    }
    return found;
}

int ApplicationSalesScreens::GetOrderCount()
{
    return int(windowsOf({salesScreenClass}).size());
}

void ApplicationSalesScreens::FreeInvisibleOrder()
{
    for (QWidget* screen : windowsOf({salesScreenClass})) {
        if (!screen->isVisible()) {
            delete screen;
            // Stops at the first hidden screen: deleting it may also delete windows it owns,
            // leaving dangling pointers in the list.
            return;
        }
    }
}

bool ApplicationSalesScreens::ComplaintOpen()
{
    return !windowsOf({QStringLiteral("TfrmReklamasjon")}).isEmpty();
}

bool ApplicationSalesScreens::GoodsReceiptOpen()
{
    return !windowsOf({QStringLiteral("TfrmVaremottak"), QStringLiteral("TfrmVaremottakAPI")}).isEmpty();
}

QList<OpenForm> ApplicationSalesScreens::Forms()
{
    QList<OpenForm> forms;
    for (QWidget* window : QApplication::topLevelWidgets())
        forms.append(
            {QString::fromLatin1(window->metaObject()->className()), window->isModal(), window->isVisible()});
    return forms;
}
