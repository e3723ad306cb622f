#pragma once

class TapiProductOrderClient;
struct OrderPaymentRegistration;

// Sends one payment on a back-office order: an offer the till made becomes an order first (saved with its
// offer mark cleared, once; a repeat finds it an order already), then the payment. True once the back
// office confirmed the payment; its errors, a time-out and an order that can no longer leave the offer
// state raise. Waits up to waitMs for each call, with the events processed on the main thread.
bool SendOrderPaymentRegistration(const TapiProductOrderClient& client,
                                  const OrderPaymentRegistration& registration, int waitMs);
