#pragma once

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QSize>

class IniAccess;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

// The zone picker of the stock count: one toggle button per zone, the chosen zones as a list text.
class TfrmSone final : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSone(const IniAccess& ini, QWidget* parent = nullptr);

    // Shows the picker with the listed zones pressed; true when closed with OK, then Zones() holds the
    // choice.
    bool Execute(const QString& AZones);
    // The same for the zones of one product, with the change shown as it is made.
    bool Execute(const QString& AZones, const QString& Va_Id);

    bool OneZoneOnly() const { return fOneZoneOnly; }
    void SetOneZoneOnly(bool one) { fOneZoneOnly = one; }
    // The pressed zones in ascending order joined by ","; setting presses exactly the listed zones that have
    // a button.
    QString Zones() const;
    void SetZones(const QString& zones);
    void SetCaption(const QString& question);
    void ShowClear();
    QString ChangeInfo() const;
    QPushButton* ZoneButton(int zone) const;
    void PressZone(int zone);

    // Where zone button `index` (from 0) sits: as many to a row as the area's width holds with the spacings.
    static QPoint ButtonPosition(int index, int areaWidth, QSize button, int horizontalSpace,
                                 int verticalSpace);

    QLabel* lblCaption;
    QLabel* lblZones;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btnClear;
    QPushButton* btnHjelp;

private:
    bool run(const QString& AZones);
    void createButtons();
    void layOut();
    void showState(QPushButton* button);
    void zonesChanged();
    void clear();
    bool eventFilter(QObject* watched, QEvent* event) override;

    int MaxButtonCount = 0;
    bool fOneZoneOnly = false;
    QString fVa_Id;
    QString fPriorZones;
    QList<QPushButton*> buttons_;
    QScrollArea* sbButtons;
    QWidget* buttonArea_;
    QWidget* pnlVarenrInfo;
    QLabel* lblVaChangeInfo;
};
