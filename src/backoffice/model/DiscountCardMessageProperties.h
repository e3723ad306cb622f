#pragma once

#include "backoffice/model/DiscountCardMessages.h"

// What each message of the family reads and writes, in order: only its reader and writer (the family's
// source file) and the field-list tests need it, and it is costly to compile.
inline const auto& TapiPosDiscountCardDto::Properties()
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
