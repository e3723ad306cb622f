/*
 * Runs the signing dialogue on the tablet. Initialize sets up the control, Prepare shows the
 * prompt and arms the two hot spots, and PenDown then answers each touch by asking the tablet
 * which hot spot was hit. Hot spot 0 accepts the signature and hot spot 1 clears it. The tablet
 * holds the state between calls, so Prepare has to run before PenDown can find a button.
 */
#include "devices/SignatureSession.h"

#include "devices/SigPlus.h"

#include <QPainter>

namespace {

QImage labelled(QSize size, const QString& text, bool framed)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QFont font = painter.font();
    // The text is three pixels lower than the picture but at least 8: height 53 gives 50, height
    // 11 gives 8.
    font.setPixelSize(std::max(size.height() - 3, 8));
    painter.setFont(font);
    // A one pixel outline reaches one pixel past the rectangle's width and height, so both are
    // reduced to keep the right and bottom edges inside the picture.
    if (framed)
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

} // namespace

SignaturePadPictures SignaturePadPictures::Drawn()
{
    SignaturePadPictures pictures;
    pictures.imgSign = QImage(240, 44, QImage::Format_RGB32);
    pictures.imgSign.fill(Qt::white);
    {
        QPainter painter(&pictures.imgSign);
        painter.setPen(Qt::black);
        painter.drawLine(20, 36, 220, 36);
        painter.drawText(QRect(0, 37, 240, 7), Qt::AlignCenter, QStringLiteral("X"));
    }
    pictures.imgThankYou = labelled(QSize(240, 53), QStringLiteral("Takk!"), false);
    pictures.imgOK = labelled(QSize(21, 11), QStringLiteral("OK"), true);
    pictures.imgClear = labelled(QSize(38, 11), QStringLiteral("Slett"), true);
    return pictures;
}

SignatureSession::SignatureSession(TSigPlus& tablet, SignaturePadPictures pictures,
                                   std::function<void(int ms)> pause)
    : tablet_(tablet)
    , pictures_(std::move(pictures))
    , pause_(std::move(pause))
{}

void SignatureSession::Initialize()
{
    tablet_.SetLogEnable(0);
    tablet_.LCDSetTabletMap(0, 240, 64, 100, 0, 1900, 700);
    tablet_.SetTabletXStart(400);
    tablet_.SetTabletXStop(2400);
    tablet_.SetTabletYStart(350);
    tablet_.SetTabletYStop(1050);
    tablet_.SetTabletLogicalXSize(2000);
    tablet_.SetTabletLogicalYSize(700);
    tablet_.LCDRefresh(0, 0, 0, 240, 64);
    tablet_.SetLCDCaptureMode(2);
}

void SignatureSession::drawButtons()
{
    // The signing picture fills rows 20 to 63 and the buttons rows 4 to 14, so they do not cover
    // each other.
    tablet_.LCDWriteBitmap(0, 2, 0, 20, 240, 44, pictures_.imgSign);
    tablet_.LCDWriteBitmap(0, 2, 207, 4, 21, 11, pictures_.imgOK);
    tablet_.LCDWriteBitmap(0, 2, 15, 4, 38, 11, pictures_.imgClear);
}

void SignatureSession::Prepare()
{
    tablet_.LCDRefresh(0, 0, 0, 240, 64);
    tablet_.SetLCDCaptureMode(2);
    // Goes to the background store and stays out of sight until PenDown copies it to the display
    // after a successful signature.
    tablet_.LCDWriteBitmap(1, 0, 0, 0, 240, 53, pictures_.imgThankYou);
    drawButtons();
    tablet_.KeyPadClearHotSpotList();
    // Both hot spots cover rows 5 to 21, and the signature window starts at row 22. A touch on a
    // button therefore adds no stroke and does not count as a signature.
    tablet_.KeyPadAddHotSpot(0, 1, 190, 5, 39, 17);
    tablet_.KeyPadAddHotSpot(1, 1, 10, 5, 53, 17);
    tablet_.ClearTablet();
    tablet_.SetTabletState(1);
    tablet_.LCDSetWindow(0, 22, 240, 40);
    tablet_.SetSigWindow(1, 0, 22, 240, 40);
    tablet_.SetEventEnableMask(1);
}

bool SignatureSession::PenDown(const QString& fileName)
{
    if (tablet_.KeyPadQueryHotSpot(0) > 0) {
        tablet_.LCDRefresh(1, 210, 3, 14, 14);
        // OK counts only when something was drawn; otherwise control falls through to the request
        // to sign.
        if (tablet_.NumberOfTabletPoints() > 0) {
            tablet_.SetSigCompressionMode(2);
            // Format 4 is JPEG, the format in which SignatureStore loads the picture again.
            tablet_.SetImageFileFormat(4);
            // A picture that could not be written is no signature: the signer is asked again.
            if (tablet_.WriteImageFile(fileName)) {
                // The strokes may go only now, since WriteImageFile draws from them. The empty
                // window and hot spot list that follow keep later touches from drawing or hitting
                // a button.
                tablet_.ClearTablet();
                tablet_.ClearSigWindow(1);
                tablet_.LCDSetWindow(0, 0, 0, 0);
                tablet_.LCDRefresh(0, 0, 0, 240, 64);
                tablet_.LCDRefresh(2, 0, 0, 240, 52);
                tablet_.KeyPadClearHotSpotList();
                tablet_.SetEventEnableMask(1);
                pause_(500);
                return true;
            }
        }
        // Reached with no strokes or after a failed write. The request replaces the prompt for a
        // second, then the prompt is drawn again; hot spots and signature window are still those
        // of Prepare.
        tablet_.ClearTablet();
        tablet_.ClearSigWindow(1);
        tablet_.LCDRefresh(0, 0, 0, 240, 64);
        tablet_.LCDSetFont(16, 9, QStringLiteral("Arial"));
        tablet_.LCDWriteString(0, 2, 35, 12, QStringLiteral("Vennligst signer"));
        tablet_.LCDWriteString(0, 2, 35, 35, QStringLiteral("før du fortsetter..."));
        pause_(1000);
        tablet_.LCDRefresh(0, 0, 0, 240, 64);
        drawButtons();
    } else if (tablet_.KeyPadQueryHotSpot(1) > 0) {
        tablet_.ClearTablet();
        tablet_.ClearSigWindow(1);
        tablet_.LCDRefresh(1, 10, 0, 53, 17);
        // Repaints rows 20 to 63, which wipes the old ink. The inverted button area ends at row
        // 16, so the second inversion restores it exactly.
        tablet_.LCDWriteBitmap(0, 2, 0, 20, 240, 44, pictures_.imgSign);
        tablet_.LCDRefresh(1, 10, 0, 53, 17);
    }
    // Also reached when the touch hit no button, for instance at the start of a stroke; the stroke
    // itself is kept.
    tablet_.ClearSigWindow(1);
    tablet_.SetEventEnableMask(1);
    return false;
}

void SignatureSession::Close()
{
    tablet_.SetTabletState(1);
    tablet_.SetLCDCaptureMode(1);
    tablet_.LCDRefresh(0, 0, 0, 240, 64);
    // State 0 comes last and stops the tablet from collecting strokes.
    tablet_.SetTabletState(0);
}
