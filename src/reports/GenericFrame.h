#pragma once

#include <QFrame>

// The base of the report pages: the main window's font and the touch rules of the windows.
class TfraGenericFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TfraGenericFrame(QWidget* parent = nullptr);

protected:
    // Applies the rules to the controls the frame has made; a derived frame calls it once they exist.
    void FrameCreate();
};
