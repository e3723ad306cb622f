#pragma once

#include <functional>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

// A modeless window that the main window owns and keeps while it is open. It frees itself when it closes;
// Lifetime() is the object whose destruction tells that.
class IModelessWindow
{
public:
    virtual ~IModelessWindow() = default;
    virtual QObject& Lifetime() = 0;
};

// A modeless document window shown for the logged-in employee (empty id: nobody).
class IEmployeeWindow : public IModelessWindow
{
public:
    virtual void Execute(const QString& An_Id) = 0;
};

// The open modeless windows by kind (their class name), so that an action brings the open one back instead
// of making another.
class ReusedWindows
{
public:
    void Add(const QString& kind, IModelessWindow& window);
    // The open windows of that kind, oldest first.
    QList<IModelessWindow*> Open(const QString& kind);
    bool IsOpen(const QString& kind) { return !Open(kind).isEmpty(); }

    // The open window of that kind, or a new one from create (null: nothing to show, create has told
    // why), shown by show. A new window whose show fails is freed; one that was open stays.
    template <class Window>
    void Show(const QString& kind, const std::function<Window*()>& create,
              const std::function<void(Window&)>& show)
    {
        for (IModelessWindow* open : Open(kind)) {
            if (auto* window = dynamic_cast<Window*>(open)) {
                show(*window);
                return;
            }
        }
        Window* window = create();
        if (!window)
            return;
        Add(kind, *window);
        const QPointer<QObject> lifetime(&window->Lifetime()); // the window may have freed itself meanwhile
        try {
            show(*window);
        } catch (...) {
            delete lifetime.data();
            throw;
        }
    }

private:
    struct Entry
    {
        QString kind;
        IModelessWindow* window;
        QPointer<QObject> lifetime;
    };
    std::vector<Entry> entries_;
};
