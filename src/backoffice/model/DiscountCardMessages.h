/*
 * Carries one discount card as a flat set of fields, most of them nullable so that an unknown
 * value stays apart from zero or empty text. The struct passes itself to its TapiMessage base as
 * the template argument, and the static VisitProperties presents its fields to a visitor. Cards
 * are held by shared pointer, so a copied pointer still refers to the same card.
 */
#pragma once

#include "backoffice/model/ApiMessage.h"

// The back office's record of a discount card; the till fills only the card's own terms.
// "newsLetterStartDate" and "newsletterEndDate" differ in case on the wire.
struct TapiPosDiscountCardDto final : TapiMessage<TapiPosDiscountCardDto>
{
    TNullable<QString> Id;
    TNullable<QString> Name;
    TNullable<QDateTime> ValidThrough;
    Percent Discount;
    // A plain int has no unset state, so a card on which nobody sets this holds 0, just like an
    // explicit 0; OnlyOnRetailPrice and DiscountCardTypeId behave the same way.
    int Active = 0;
    int OnlyOnRetailPrice = 0;
    TNullable<int> YearOfBirth;
    TNullable<int> Income;
    TNullable<int> NumberOfAdults;
    TNullable<int> NumberOfChildren;
    TNullable<QString> PostCode;
    TNullable<QString> CountryCode;
    TNullable<int> CustomerId;
    TNullable<int> LoyaltyProgramSourceId;
    int DiscountCardTypeId = 0;
    TNullable<QString> Address1;
    TNullable<QString> Address2;
    TNullable<QString> Email;
    TNullable<QDateTime> DateOfBirth;
    TNullable<QString> Mobile;
    TNullable<QString> Telephone;
    TNullable<int> Ra_Faarbarn1;
    TNullable<int> Ra_Faarbarn2;
    TNullable<int> Ra_Faarbarn3;
    TNullable<int> Ra_Faarbarn4;
    TNullable<QDateTime> NewsLetterStartDate;
    TNullable<QDateTime> NewsletterEndDate;
    TNullable<QDateTime> SignupDate;
    TNullable<QDateTime> TerminatedDate;
    TNullable<QString> MemberId;
    TNullable<bool> Sex;
    TNullable<bool> UseBackOfficeRules;
    TNullable<Percent> CreditPercentage;
    TNullable<QDateTime> UpdatedDate;
    TNullable<QString> Code;
    TNullable<int> SignUpInternalCustomerId;
    TNullable<QString> UpdatedBy;
    TNullable<QDateTime> CardIssuedDate;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiPosDiscountCardDto>;
using IapiPosDiscountCardDto = std::shared_ptr<TapiPosDiscountCardDto>;
