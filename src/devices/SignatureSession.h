#pragma once

#include <functional>
#include <QImage>
#include <QString>

class TSigPlus;

// The pictures the window sends to the tablet.
struct SignaturePadPictures
{
    QImage imgSign;
    QImage imgThankYou;
    QImage imgOK;
    QImage imgClear;
    static SignaturePadPictures Drawn();
};

// One capture on the tablet: the prompt with its two pen buttons, the answers to pen touches, and the
// tablet's rest state when the window closes.
class SignatureSession
{
public:
    SignatureSession(TSigPlus& tablet, SignaturePadPictures pictures, std::function<void(int ms)> pause);

    // The control's set-up when the window is made.
    void Initialize();
    // Clears the tablet and shows the prompt; also the clerk's "Signatur" button.
    void Prepare();
    // A pen touch; true when a signature was written to fileName and the window may close with OK.
    bool PenDown(const QString& fileName);
    void Close();

private:
    void drawButtons();

    TSigPlus& tablet_;
    SignaturePadPictures pictures_;
    std::function<void(int ms)> pause_;
};
