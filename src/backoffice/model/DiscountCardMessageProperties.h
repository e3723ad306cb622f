/*
 * Lists the fields of a discount card by name and member pointer, in one flat sequence. No card is
 * passed in: the visitor receives pointers to members and has to supply the object to read or
 * fill. The compiler does not tie a string to its member, so renaming a member leaves the name in
 * the message as it was.
 */
#pragma once

#include "backoffice/model/DiscountCardMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it.
template <class Visit> void TapiPosDiscountCardDto::VisitProperties(Visit&& visit)
{
    using M = TapiPosDiscountCardDto;
    visit("Id", &M::Id);
    visit("Name", &M::Name);
    visit("ValidThrough", &M::ValidThrough);
    visit("Discount", &M::Discount);
    visit("Active", &M::Active);
    visit("OnlyOnRetailPrice", &M::OnlyOnRetailPrice);
    visit("YearOfBirth", &M::YearOfBirth);
    visit("Income", &M::Income);
    visit("NumberOfAdults", &M::NumberOfAdults);
    visit("NumberOfChildren", &M::NumberOfChildren);
    visit("PostCode", &M::PostCode);
    visit("CountryCode", &M::CountryCode);
    visit("CustomerId", &M::CustomerId);
    visit("LoyaltyProgramSourceId", &M::LoyaltyProgramSourceId);
    visit("DiscountCardTypeId", &M::DiscountCardTypeId);
    visit("Address1", &M::Address1);
    visit("Address2", &M::Address2);
    visit("Email", &M::Email);
    visit("DateOfBirth", &M::DateOfBirth);
    visit("Mobile", &M::Mobile);
    visit("Telephone", &M::Telephone);
    // Four separate fields, not a list, so a fifth would need its own member and its own visit.
    visit("Ra_Faarbarn1", &M::Ra_Faarbarn1);
    visit("Ra_Faarbarn2", &M::Ra_Faarbarn2);
    visit("Ra_Faarbarn3", &M::Ra_Faarbarn3);
    visit("Ra_Faarbarn4", &M::Ra_Faarbarn4);
    // The L is a capital in this name and small in the next; each string follows its member's
    // spelling exactly.
    visit("NewsLetterStartDate", &M::NewsLetterStartDate);
    visit("NewsletterEndDate", &M::NewsletterEndDate);
    visit("SignupDate", &M::SignupDate);
    visit("TerminatedDate", &M::TerminatedDate);
    visit("MemberId", &M::MemberId);
    visit("Sex", &M::Sex);
    visit("UseBackOfficeRules", &M::UseBackOfficeRules);
    visit("CreditPercentage", &M::CreditPercentage);
    visit("UpdatedDate", &M::UpdatedDate);
    visit("Code", &M::Code);
    visit("SignUpInternalCustomerId", &M::SignUpInternalCustomerId);
    visit("UpdatedBy", &M::UpdatedBy);
    visit("CardIssuedDate", &M::CardIssuedDate);
}
