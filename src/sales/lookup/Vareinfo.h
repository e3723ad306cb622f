#pragma once

#include "sales/VareInfo.h"

#include <QDialog>

class Prompter;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// "Forespørsel på vare": the product's stock in every department and its open purchase orders.
class TfrmVareinfo : public QDialog
{
    Q_OBJECT

public:
    TfrmVareinfo(const VareInfoResult& result, QString fIk_Avdelingsnummer, const QString& floatFormat,
                 QWidget* parent = nullptr);

    // The display step: the error or "Ingen data ble returnert" as a message, else the window modally.
    static void Display(const VareInfoResult& result, const QString& AvdNr, const QString& floatFormat,
                        Prompter* prompter, QWidget* parent);

    const QString fIk_Avdelingsnummer;
    QLabel* lblNavn;
    QLabel* lblUtgaatt;
    QLabel* lblVaretype;
    QLabel* lblButikktype;
    QLabel* lblMinBeholdning;
    QLabel* lblVnr2;
    QTreeWidget* lvBestilling;
    QTabWidget* pcBeholdning;
    QPushButton* btnTilbake;
};
