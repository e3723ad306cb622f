#pragma once

#include "frame/mainwindow/ClerkButtons.h"

#include <functional>
#include <QStringList>
#include <QWidget>

class QPushButton;

// The clerk panel at the left edge of the start screen: one button per employee. A click opens a sale for
// that employee with the panel disabled meanwhile.
class ClerkPanel final : public QWidget
{
    Q_OBJECT

public:
    using OpenSale = std::function<void(const QString& anId, const QString& caption)>;

    ClerkPanel(OpenSale openSale, QWidget* parent);

    // One button per clerk from the top, each of the sale button's height; visible with at least one.
    void Build(const QList<Clerk>& clerks, int buttonHeight, int vertSpace);
    // The employee ids in button order; each button's tag is its index here.
    const QStringList& AnsattLoginList() const { return AnsattLoginList_; }
    // actiEkspedereUpdate: the buttons follow the sale action.
    void SetButtonsEnabled(bool enabled);

private:
    void clicked(int tag);

    OpenSale openSale_;
    QStringList AnsattLoginList_;
    QList<QPushButton*> buttons_;
    bool buttonsEnabled_ = true;
};
