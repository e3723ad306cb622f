/*
 * Builds the Mifare window and ties it to the open sale through callbacks. Each callback asks
 * currentSale anew when it is called, so it follows whichever sale is open then; without one it
 * returns null, does nothing or returns false.
 */
#include "devices/readers/MifareReaderWindow.h"

#include "devices/readers/CardReaderWatcher.h"
#include "frame/data/BackOfficeDatabase.h"

MifareReaderWindow::MifareReaderWindow(std::unique_ptr<CardReaderWatcher> watcher,
                                       TfrmMifareKort::Settings settings, const MifareCardSetting& setting,
                                       Prompter& prompter, QWidget* owner)
    : watcher_(std::move(watcher))
{
    // Copied so that the callbacks, which live as long as the window, do not depend on the
    // lifetime of setting.
    const std::function<IMifareCardSale*()> currentSale = setting.currentSale;
    // The window keeps a reference to the watcher, so watcher_ must be filled first. setting.shop
    // is dereferenced here and must not be null.
    window_ = std::make_unique<TfrmMifareKort>(
        TfrmMifareKort::Parts{*watcher_, *setting.shop, BackOfficeDatabase::FromProgramFolder(), prompter,
                              [currentSale]() -> db::MemTable* {
                                  IMifareCardSale* sale = currentSale ? currentSale() : nullptr;
                                  return sale ? &sale->ReceiptHead() : nullptr;
                              },
                              [currentSale](const QString& cardNumber) {
                                  if (IMifareCardSale* sale = currentSale ? currentSale() : nullptr)
                                      sale->MifareCustomerChanged(cardNumber);
                              },
                              [currentSale] {
                                  IMifareCardSale* sale = currentSale ? currentSale() : nullptr;
                                  return sale && sale->PaymentTakesNewTotal();
                              }},
        std::move(settings), owner);
}

void MifareReaderWindow::AddLog(const QString& text)
{
    // Text is dropped until SetLog has supplied a receiver.
    if (log_)
        log_(text);
}
