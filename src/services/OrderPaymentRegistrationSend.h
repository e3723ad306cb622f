#pragma once

#include "services/OrderPaymentRegistrations.h"

class TapiProductOrderClient;

// Sends one payment on a back-office order: an offer the till made becomes an order first (saved with its
// offer mark cleared, once; a repeat finds it an order already), then the payment. True once the back
// office confirmed the payment; its errors, a time-out and an order that can no longer leave the offer
// state raise. Waits up to waitMs for each call, with the events processed on the main thread.
bool SendOrderPaymentRegistration(const TapiProductOrderClient& client,
                                  const OrderPaymentRegistration& registration, int waitMs);

// The payments of the registration's amount, not void, on its order in the back office; raises when the order
// cannot be read.
int OrderPaymentsOfAmount(const TapiProductOrderClient& client, const OrderPaymentRegistration& registration,
                          int waitMs);

// The back office as the registrations reach it through the client, which outlives what this gives.
OrderPaymentRegistrations::Peer BackOfficeOrderPayments(const TapiProductOrderClient& client, int waitMs);
