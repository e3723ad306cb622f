/*
 * Listens to Qt's focus-window signal and logs one debug entry for each window that gains the
 * focus. The listening lasts as long as the object, so whoever calls Install must keep the
 * returned pointer. Describe gathers the values and windowActivated logs them, turning exceptions
 * into error entries.
 */
#include "frame/salesentry/WindowActivationTrace.h"

#include "frame/Exception.h"
#include "frame/log/Logger.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int traceLevel = 10;

QWidget* widgetOf(const QWindow* window)
{
    // Needed because a widget that has no native window yet has a null handle, which a null
    // argument would match.
    if (!window)
        return nullptr;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

QString classOf(const QObject* object)
{
    // For a class without Q_OBJECT this gives the name of its nearest base class that has it.
    return object ? QString::fromLatin1(object->metaObject()->className()) : QString();
}

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

// The placeholders stand in the same order as the values windowActivated passes; change both
// together.
const QString WindowActivationTrace::EventTemplate = QStringLiteral(
    "WinEventProcCallback ActiveWindowClass: {ActiveWindowClass}, Caption: {Caption}, ExeFileName: "
    "{ExeFileName},  hwnd: {hwnd}, ParentWindowClass: {ParentWindowClass}, MainForm {MainForm}, PopupParent: "
    "{PopupParent}");

WindowActivationTrace::WindowActivationTrace(TLogger& logger, const QWidget* mainForm,
                                             std::function<QString()> exeFileName, QObject* parent)
    : QObject(parent)
    , logger_(logger)
    , mainForm_(mainForm)
    , exeFileName_(exeFileName ? std::move(exeFileName)
                               : [] { return QCoreApplication::applicationFilePath(); })
{
    // The application object must exist before a trace is constructed, since its signal is
    // connected here.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &WindowActivationTrace::windowActivated);
}

std::unique_ptr<WindowActivationTrace> WindowActivationTrace::Install(int logLevel, TLogger& logger,
                                                                      const QWidget* mainForm)
{
    // An exact match, not a threshold: levels 9 and 11 both give no trace.
    if (logLevel != traceLevel)
        return nullptr;
    return std::make_unique<WindowActivationTrace>(logger, mainForm);
}

// The window must not be null. One that belongs to no top-level widget is described by its own
// class and title.
WindowActivation WindowActivationTrace::Describe(QWindow* window) const
{
    WindowActivation activation;
    const QWidget* form = widgetOf(window);
    activation.ActiveWindowClass = form ? classOf(form) : classOf(window);
    activation.Caption = withoutTrailingBlanks(form ? form->windowTitle() : window->title());
    activation.ExeFileName = exeFileName_();
    activation.hwnd = quint64(window->winId());
    // The parent may be a control inside a form; window() climbs to the form that holds it, and
    // that class is recorded.
    if (form && form->parentWidget())
        activation.ParentWindowClass = classOf(form->parentWidget()->window());
    // The guarded pointer turns null once the main form is destroyed, which gives an empty name.
    activation.MainForm = classOf(mainForm_.data());
    if (form)
        activation.PopupParent = classOf(widgetOf(window->transientParent()));
    return activation;
}

void WindowActivationTrace::windowActivated(QWindow* window)
{
    // Qt reports null when the focus leaves the program's windows.
    if (!window)
        return;
    // Exceptions end here because Qt does not support throwing out of a slot.
    try {
        const WindowActivation a = Describe(window);
        logger_.LogDebug(EventTemplate, {a.ActiveWindowClass, a.Caption, a.ExeFileName, a.hwnd,
                                         a.ParentWindowClass, a.MainForm, a.PopupParent});
    } catch (const Exception& error) {
        logger_.LogError(error, error.message());
    } catch (const std::exception& error) {
        logger_.LogError(error, QString::fromUtf8(error.what()));
    }
}

#include "moc_WindowActivationTrace.cpp"
