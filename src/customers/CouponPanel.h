#pragma once

#include <functional>
#include <QGroupBox>
#include <QString>

class QLabel;
class QPushButton;

// One coupon tile of the loyalty dialog: the coupon's description on a button that never takes the focus,
// its id in a small line below.
class TCouponPanel : public QGroupBox
{
    Q_OBJECT

public:
    using TCouponPanelClickEvent = std::function<void(TCouponPanel* Sender)>;

    explicit TCouponPanel(QWidget* parent = nullptr);

    QString Id() const { return fId; }
    void SetId(const QString& id);
    QString IconFileName() const { return fIconFileName; }
    // Loads the button's picture from the file when it exists, else clears it.
    void SetIconFileName(const QString& fileName);
    QString Caption() const;
    void SetCaption(const QString& caption);
    void SetOnButtonClick(TCouponPanelClickEvent handler) { fOnButtonClick = std::move(handler); }
    QPushButton* Button() const { return fBitBtn; }

private:
    QString fId;
    QLabel* fLabel;
    QPushButton* fBitBtn;
    TCouponPanelClickEvent fOnButtonClick;
    QString fIconFileName;
};
