-- Bank-terminal data kept until the receipt is saved.

CREATE TABLE IF NOT EXISTS TEMPBANKINFO (
    TBI_OR_ID INTEGER,
    TBI_TID ${DATETIME},
    TBI_AMOUNT ${FLOAT},
    TBI_CASH ${FLOAT},
    -- kept empty: the card's expiry is not stored
    TBI_EXPIRE varchar(10),
    TBI_BAX varchar(15),
    TBI_REF varchar(12),
    TBI_TVR varchar(18),
    TBI_TSI varchar(4),
    TBI_AIP varchar(4),
    TBI_AID varchar(14),
    TBI_AUTH varchar(20),
    TBI_RESP varchar(20),
    -- masked card number: the first six and the last four digits, never the whole number
    TBI_CARD varchar(40),
    TBI_MSG varchar(255)
)
GO
