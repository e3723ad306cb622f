#pragma once

#include <functional>
#include <QString>

class QWidget;

// Pictures of windows as PNG files in one folder, for a person to look at; counts the files it could not
// write.
class WindowShots
{
public:
    explicit WindowShots(QString folder);

    void save(QWidget* window, const QString& name);
    // A modal window is grabbed from inside its own event loop, then closed.
    void saveModal(const QString& name, const std::function<void()>& run);

    // The exit code of a screenshot tool: 0 when every picture was written.
    int exitCode() const { return failures_ == 0 ? 0 : 1; }

private:
    QString folder_;
    int failures_ = 0;
};
