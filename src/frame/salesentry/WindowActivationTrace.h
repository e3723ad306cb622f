#pragma once

#include <functional>
#include <memory>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class QWindow;
class TLogger;

// What the trace records of a window that became active.
struct WindowActivation
{
    QString ActiveWindowClass;
    QString Caption; // without trailing blanks
    QString ExeFileName;
    quint64 hwnd = 0;
    QString ParentWindowClass; // empty for a window without a parent
    QString MainForm;
    QString PopupParent; // empty unless the window is one of the program's forms with a transient parent
};

// The debug trace of every window of the program that becomes the active one, for finding which window
// took the focus from the till.
class WindowActivationTrace : public QObject
{
    Q_OBJECT
public:
    // exeFileName gives the program's file name; the running program's by default.
    WindowActivationTrace(TLogger& logger, const QWidget* mainForm,
                          std::function<QString()> exeFileName = nullptr, QObject* parent = nullptr);

    // The trace only at "Debug"/"LogLevel" 10; none otherwise.
    static std::unique_ptr<WindowActivationTrace> Install(int logLevel, TLogger& logger,
                                                          const QWidget* mainForm);

    WindowActivation Describe(QWindow* window) const;

    static const QString EventTemplate;

private:
    void windowActivated(QWindow* window);

    TLogger& logger_;
    QPointer<const QWidget> mainForm_;
    std::function<QString()> exeFileName_;
};
