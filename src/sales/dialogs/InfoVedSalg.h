#pragma once

#include "frame/ui/ModalForms.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace db {
class Connection;
}

// "Informasjon om vare": the product's texts for the clerk and for the customer.
class TfrmInfoVedSalg : public TModalForm
{
    Q_OBJECT

public:
    explicit TfrmInfoVedSalg(db::Connection& connection, QWidget* parent = nullptr);

    // Whether the external text goes on the receipt: "Ta med på kvittering" shown and ticked when the window
    // closes, however it is closed.
    bool Execute(const QString& Va_Id);
    // The sales screen shows the box with "General"/"PrintExternalProductInfoOnReceipt".
    void SetPrintBoxVisible(bool visible);

    // The heights of the two boxes: the internal one half of what lies below its top, the external one
    // the rest, with the gap and bottom margin between.
    struct BoxGeometry
    {
        int internalHeight;
        int externalTop;
        int externalHeight;
    };
    static BoxGeometry boxGeometry(int internalTop, int clientHeight);
    static constexpr int BoxSpacing = 20;

    QLabel* lblVare;
    QGroupBox* gbIntern;
    QGroupBox* gbEkstern;
    QPlainTextEdit* memInfoIntern;
    QPlainTextEdit* memInfoEkstern;
    QCheckBox* cbTaMedPaaKvittering;
    QPushButton* OKBtn;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBoxes();

    db::Connection& connection_;
    bool printBoxVisible_ = false;
    QWidget* bottom_;
};
