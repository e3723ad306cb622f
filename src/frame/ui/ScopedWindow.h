#pragma once

#include <QPointer>
#include <QWidget>

#include <utility>

// A window created for one call and freed when the call ends, also when it raises. A window that a
// parent took down with itself is not freed twice.
template <class Window> class ScopedWindow
{
public:
    template <class... Args>
    explicit ScopedWindow(Args&&... args)
        : window_(new Window(std::forward<Args>(args)...))
    {}
    ~ScopedWindow() { delete window_.data(); }
    ScopedWindow(const ScopedWindow&) = delete;
    ScopedWindow& operator=(const ScopedWindow&) = delete;

    Window* operator->() const { return window_.data(); }
    Window& operator*() const { return *window_; }
    Window* get() const { return window_.data(); }

private:
    QPointer<Window> window_;
};
