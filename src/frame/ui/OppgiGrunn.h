#pragma once

#include "frame/ui/Generic.h"

#include <QVector>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class ReasonSource;
struct Reason;

// Asks the clerk for the reason of an action: one button per reason.
class TfrmOppgiGrunn : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmOppgiGrunn(ReasonSource& reasons, QWidget* parent = nullptr);

    // The chosen reason's id, -1 when cancelled. Raises when the reasons cannot be read.
    int Execute(int GrunnType);

    int Selected_Gr_Id = -1;
    int ButtonHeight = 0;

    QPushButton* CancelBtn;

    static constexpr int DesignWidth = 500;
    static constexpr int DesignPanelHeight = 200;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeControls();
    void addButtons(const QVector<Reason>& reasons, bool scrolls);

    ReasonSource& reasons_;
    QLabel* lblOppgiAarsak;
    QFrame* bvlTop;
    QFrame* pnlButtons;
    QScrollArea* sbButtons = nullptr;
};

// The same question with the back office's reasons.
class TfrmOppgiGrunnAPI : public TfrmOppgiGrunn
{
    Q_OBJECT

public:
    using TfrmOppgiGrunn::TfrmOppgiGrunn;
};
