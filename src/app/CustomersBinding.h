#pragma once

struct MainWindowParts;
class Prompter;

// The main window's loyalty club ("Kundeklubb"): the coupon service's member dialog over the main window.
void BindCustomerWindows(MainWindowParts& parts, Prompter& prompter);
