#pragma once

#include <QDialog>

class QAbstractButton;

// The base of almost every window: the main window's font and size, and the touch-screen rules
// (buttons leave the focus where it was, empty grids say so).
class TfrmGeneric : public QDialog
{
    Q_OBJECT

public:
    // A button whose tag has this bit may take the focus.
    static constexpr int FocusableButtonTagBit = 2;

    explicit TfrmGeneric(QWidget* parent = nullptr);

    // The window keeps its own size instead of taking the main window's.
    bool FixedSize() const { return fFixedSize; }
    void SetFixedSize(bool fixedSize) { fFixedSize = fixedSize; }

    // The touch rule for one button, for buttons a window creates after its set-up.
    static void prepareButton(QAbstractButton* button);

protected:
    // The common set-up; a derived window calls it at the end of its constructor, once its controls
    // exist.
    void FormCreate();
    // Sizing; runs each time the window is shown.
    virtual void FormShow();

    void showEvent(QShowEvent* event) override;

private:
    bool fFixedSize = false;
};
