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

    static const auto& Properties()
    {
        using M = TapiPosDiscountCardDto;
        static const auto properties = std::tuple{
            ApiProperty("Id", &M::Id),
            ApiProperty("Name", &M::Name),
            ApiProperty("ValidThrough", &M::ValidThrough),
            ApiProperty("Discount", &M::Discount),
            ApiProperty("Active", &M::Active),
            ApiProperty("OnlyOnRetailPrice", &M::OnlyOnRetailPrice),
            ApiProperty("YearOfBirth", &M::YearOfBirth),
            ApiProperty("Income", &M::Income),
            ApiProperty("NumberOfAdults", &M::NumberOfAdults),
            ApiProperty("NumberOfChildren", &M::NumberOfChildren),
            ApiProperty("PostCode", &M::PostCode),
            ApiProperty("CountryCode", &M::CountryCode),
            ApiProperty("CustomerId", &M::CustomerId),
            ApiProperty("LoyaltyProgramSourceId", &M::LoyaltyProgramSourceId),
            ApiProperty("DiscountCardTypeId", &M::DiscountCardTypeId),
            ApiProperty("Address1", &M::Address1),
            ApiProperty("Address2", &M::Address2),
            ApiProperty("Email", &M::Email),
            ApiProperty("DateOfBirth", &M::DateOfBirth),
            ApiProperty("Mobile", &M::Mobile),
            ApiProperty("Telephone", &M::Telephone),
            ApiProperty("Ra_Faarbarn1", &M::Ra_Faarbarn1),
            ApiProperty("Ra_Faarbarn2", &M::Ra_Faarbarn2),
            ApiProperty("Ra_Faarbarn3", &M::Ra_Faarbarn3),
            ApiProperty("Ra_Faarbarn4", &M::Ra_Faarbarn4),
            ApiProperty("NewsLetterStartDate", &M::NewsLetterStartDate),
            ApiProperty("NewsletterEndDate", &M::NewsletterEndDate),
            ApiProperty("SignupDate", &M::SignupDate),
            ApiProperty("TerminatedDate", &M::TerminatedDate),
            ApiProperty("MemberId", &M::MemberId),
            ApiProperty("Sex", &M::Sex),
            ApiProperty("UseBackOfficeRules", &M::UseBackOfficeRules),
            ApiProperty("CreditPercentage", &M::CreditPercentage),
            ApiProperty("UpdatedDate", &M::UpdatedDate),
            ApiProperty("Code", &M::Code),
            ApiProperty("SignUpInternalCustomerId", &M::SignUpInternalCustomerId),
            ApiProperty("UpdatedBy", &M::UpdatedBy),
            ApiProperty("CardIssuedDate", &M::CardIssuedDate),
        };
        return properties;
    }
};
extern template class TapiMessage<TapiPosDiscountCardDto>;
using IapiPosDiscountCardDto = std::shared_ptr<TapiPosDiscountCardDto>;
