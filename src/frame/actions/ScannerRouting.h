#pragma once

#include <QString>

class IMainWindowServices;
class ISalesScreenHost;
class ISerialScanner;
class QLineEdit;
class QWidget;
class TextLog;
class TLogger;

// What the scanner handler asks of the main window beyond its actions.
class IScanStartScreen
{
public:
    virtual ~IScanStartScreen() = default;
    // The automatic settlement runs: scanned codes wait.
    virtual bool ReconciliationAutoMode() const = 0;
    // The main window is the active window with its right-hand buttons shown and the function groups hidden.
    virtual bool StartScreenShown() const = 0;
};

// Turns the serial scanner's codes into input for the window that has the focus. A focused mask editor (a
// MaskEdit, or a line editor with an input mask) takes each code. A window that takes codes while the focus
// is elsewhere in it offers the invokable method SetReadyForScan(), which puts the focus into its scan
// field (the sales screen TfrmOrdre and the web-order return TfrmInternettRetur).
class ScannerRouting
{
public:
    ScannerRouting(IMainWindowServices& window, IScanStartScreen& startScreen, ISalesScreenHost& salesScreens,
                   TextLog& textLog, TLogger& logger);

    // Null when the till has no serial scanner.
    void SetScanner(ISerialScanner* scanner) { scanner_ = scanner; }
    // Set while the time clock reads the scanner itself.
    bool IgnoreScanner() const { return ignoreScanner_; }
    void SetIgnoreScanner(bool ignore) { ignoreScanner_ = ignore; }

    // Once per code event of the scanner. A code that no window takes stays queued.
    void HandleSerialScannedCode();

    // A mask editor takes "10" codes of 8 to 13 characters without the prefix, nine characters at most.
    static QString CodeForMaskEditor(const QString& code);
    // The focused line editor, or none.
    static QLineEdit* GetActiveEditControl();

private:
    static bool isMaskEditor(const QLineEdit* editor);
    static QString classOf(const QWidget* window);
    static void makeReadyForScan(QWidget* window);

    IMainWindowServices& window_;
    IScanStartScreen& startScreen_;
    ISalesScreenHost& salesScreens_;
    TextLog& textLog_;
    TLogger& logger_;
    ISerialScanner* scanner_ = nullptr;
    bool ignoreScanner_ = false;
};
