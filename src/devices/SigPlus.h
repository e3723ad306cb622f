#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPolygon>
#include <QRect>

// The signature tablet: a 240 x 64 dot display with a background store, pen buttons (hot spots) and
// a window in which the pen draws. A touch widget on the till's screen or a test script moves the pen;
// the window sees only these calls and the OnPenDown event.
class TSigPlus : public QObject
{
    Q_OBJECT
public:
    static constexpr int LCDXSize = 240;
    static constexpr int LCDYSize = 64;

    explicit TSigPlus(QObject* parent = nullptr);

    void LCDSetTabletMap(int LCDType, int LCDXSize, int LCDYSize, int LCDXStart, int LCDYStart, int LCDXStop,
                         int LCDYStop);
    void SetTabletXStart(int value) { tabletArea_.setLeft(value); }
    void SetTabletXStop(int value) { tabletArea_.setRight(value); }
    void SetTabletYStart(int value) { tabletArea_.setTop(value); }
    void SetTabletYStop(int value) { tabletArea_.setBottom(value); }
    void SetTabletLogicalXSize(int value) { logicalXSize_ = value; }
    void SetTabletLogicalYSize(int value) { logicalYSize_ = value; }
    int TabletState() const { return tabletState_; }
    void SetTabletState(int state) { tabletState_ = state; }
    int LCDCaptureMode() const { return captureMode_; }
    void SetLCDCaptureMode(int mode) { captureMode_ = mode; }
    // Mode 0 clears, 1 inverts, 2 copies the background store to the display.
    void LCDRefresh(int Mode, int XPos, int YPos, int XSize, int YSize);
    // Dest 0 the display, 1 the background store.
    void LCDWriteBitmap(int Dest, int Mode, int XPos, int YPos, int XSize, int YSize, const QImage& bitmap);
    void LCDSetFont(int height, int width, const QString& name);
    void LCDWriteString(int Dest, int Mode, int XPos, int YPos, const QString& text);
    void LCDSetWindow(int XPos, int YPos, int XSize, int YSize);
    void SetSigWindow(int Coords, int XPos, int YPos, int XSize, int YSize);
    // Inside 1 keeps the pen inside the signature window.
    void ClearSigWindow(int Inside);
    void KeyPadAddHotSpot(int KeyCode, int CoordToUse, int XPos, int YPos, int XSize, int YSize);
    // Above 0 when the last pen touch hit the button.
    int KeyPadQueryHotSpot(int KeyCode) const;
    void KeyPadClearHotSpotList() { hotSpots_.clear(); }
    void ClearTablet() { strokes_.clear(); }
    int NumberOfTabletPoints() const;
    void SetSigCompressionMode(int mode) { compressionMode_ = mode; }
    // 4 writes JPEG pictures, any other value PNG.
    void SetImageFileFormat(int format) { imageFileFormat_ = format; }
    // The strokes as black lines on white; false when the file cannot be written.
    bool WriteImageFile(const QString& FileName) const;
    void SetEventEnableMask(int mask) { eventMask_ = mask; }
    void SetLogEnable(int enable) { logEnable_ = enable; }
    bool LogEnable() const { return logEnable_ != 0; }

    // The display as the tablet shows it now.
    const QImage& Display() const { return display_; }

    // The pen, in display dots.
    void PenDown(const QPoint& point);
    void PenMove(const QPoint& point);
    void PenUp();

Q_SIGNALS:
    void OnPenDown();
    void DisplayChanged();

private:
    QImage& target(int dest) { return dest == 1 ? store_ : display_; }

    QImage display_;
    QImage store_;
    QRect tabletArea_;
    QRect lcdMap_;
    int logicalXSize_ = 0;
    int logicalYSize_ = 0;
    int tabletState_ = 0;
    int captureMode_ = 0;
    QRect sigWindow_;
    QMap<int, QRect> hotSpots_;
    QPoint lastTouch_{-1, -1};
    QList<QPolygon> strokes_;
    bool penDown_ = false;
    int compressionMode_ = 0;
    int imageFileFormat_ = 0;
    int eventMask_ = 0;
    int logEnable_ = 0;
    QFont font_;
};
