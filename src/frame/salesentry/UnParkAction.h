#pragma once

class IMainWindowServices;
class IParkedSalesWindow;
class ISalesScreen;
class ISalesScreenHost;

// "Hent parkert": the sale on screen is parked first, then the fetch window runs. An empty sale on screen
// cannot make way for a parked one; a hidden spare is on no screen and stays as it is.
class UnParkAction
{
public:
    UnParkAction(ISalesScreenHost& salesScreens, IMainWindowServices& window,
                 IParkedSalesWindow& parkedSales);

    // Errors hide the function groups and pass on.
    void actiUnParkExecute();

private:
    void fetch();
    // The last sales screen that is shown; none when there is none.
    ISalesScreen* saleOnScreen();

    ISalesScreenHost& salesScreens_;
    IMainWindowServices& window_;
    IParkedSalesWindow& parkedSales_;
};
