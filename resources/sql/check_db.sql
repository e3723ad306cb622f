-- Run at every connect.

-- The signature chain's tables live here rather than in a numbered script, so that a database already
-- at the current version gets them too.

CREATE TABLE IF NOT EXISTS ORDRE_SIGNATURKJEDE (
    OSK_OR_ID INTEGER NOT NULL,
    OSK_KASSE_ID varchar(50) NOT NULL,
    OSK_POSISJON INTEGER NOT NULL,
    OSK_DATO varchar(10) NOT NULL,
    OSK_TID varchar(8) NOT NULL,
    OSK_TOTAL_INKL_MVA varchar(30) NOT NULL,
    OSK_TOTAL_EKS_MVA varchar(30) NOT NULL,
    CONSTRAINT PK_ORDRE_SIGNATURKJEDE PRIMARY KEY (OSK_OR_ID),
    CONSTRAINT UQ_ORDRE_SIGNATURKJEDE_POSISJON UNIQUE (OSK_KASSE_ID, OSK_POSISJON),
    CONSTRAINT FK_ORDRE_SIGNATURKJEDE_OSK_OR_ID FOREIGN KEY (OSK_OR_ID) REFERENCES ORDRE (OR_ID)
)
GO
-- The end of each till's chain; saving a receipt locks its till's row until the commit.
CREATE TABLE IF NOT EXISTS SIGNATURKJEDE_HODE (
    SKH_KASSE_ID varchar(50) NOT NULL,
    SKH_POSISJON INTEGER NOT NULL DEFAULT 0,
    SKH_OR_ID INTEGER,
    CONSTRAINT PK_SIGNATURKJEDE_HODE PRIMARY KEY (SKH_KASSE_ID)
)
GO
-- The cash-handling report of each approved settlement with a bag number, written with the settlement and
-- marked sent once the back office accepted it.
CREATE TABLE IF NOT EXISTS OPPGJOR_KONTANTRAPPORT (
    OKR_OP_ID INTEGER NOT NULL,
    OKR_POSENR varchar(50) NOT NULL,
    OKR_SENDT smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_OPPGJOR_KONTANTRAPPORT PRIMARY KEY (OKR_OP_ID),
    CONSTRAINT FK_OPPGJOR_KONTANTRAPPORT_OKR_OP_ID FOREIGN KEY (OKR_OP_ID) REFERENCES OPPGJOR (OP_ID)
)
GO

-- Bookings a saved sale owes the back-office database (Mifare payments, bonus used and earned): written in
-- the sale's transaction and marked when done, so a failed booking is tried again and a done one never twice.
CREATE TABLE IF NOT EXISTS LUMORA_BOOKING (
    LB_ID INTEGER NOT NULL,
    LB_OR_ID INTEGER NOT NULL,
    LB_TYPE varchar(20) NOT NULL,
    LB_KU_ID INTEGER,
    LB_KORT varchar(50),
    LB_BELOP varchar(30) NOT NULL,
    LB_UTFORT ${DATETIME},
    LB_FEIL varchar(1000),
    CONSTRAINT PK_LUMORA_BOOKING PRIMARY KEY (LB_ID)
)
GO

-- Payments taken at the till on back-office orders, written in the sale's transaction and sent to the back
-- office after it; a row stays until the back office confirmed it (OLB_BEKREFTET). OLB_FORSOK counts the
-- attempts, each claimed here before it is sent; OLB_FEIL holds the last attempt's failure.
CREATE TABLE IF NOT EXISTS ORDRE_LUMORA_BETALING (
    OLB_OR_ID INTEGER NOT NULL,
    OLB_LUMORA_OR_ID INTEGER NOT NULL,
    OLB_BELOP ${MONEY} NOT NULL,
    OLB_NOTAT varchar(1000),
    OLB_LAGT_TIL ${DATETIME} NOT NULL,
    OLB_FORSOK INTEGER NOT NULL DEFAULT 0,
    OLB_FORSOKT_SIST ${DATETIME},
    OLB_FEIL varchar(1000),
    OLB_BEKREFTET ${DATETIME},
    CONSTRAINT PK_ORDRE_LUMORA_BETALING PRIMARY KEY (OLB_OR_ID, OLB_LUMORA_OR_ID)
)
GO

-- Back-office orders the till made as offers from a sale: when the payment of that receipt is sent, the offer
-- becomes an order first.
CREATE TABLE IF NOT EXISTS ORDRE_LUMORA_TILBUD (
    OLT_OR_ID INTEGER NOT NULL,
    OLT_LUMORA_OR_ID INTEGER NOT NULL,
    CONSTRAINT PK_ORDRE_LUMORA_TILBUD PRIMARY KEY (OLT_OR_ID, OLT_LUMORA_OR_ID)
)
GO

-- The bookings the till owes a peer (back office, its database, the tax-free component): one row each, written
-- with the local change and kept for good. LOP_STATUS: 0 to send, 1 sent and unanswered, 2 confirmed,
-- 3 refused (LOP_SVAR holds the peer's text), 4 answered but not yet found by the peer's query.
CREATE TABLE IF NOT EXISTS LUMORA_OPERASJON (
    LOP_TYPE varchar(60) NOT NULL,
    LOP_REFERANSE varchar(100) NOT NULL,
    LOP_STATUS smallint NOT NULL DEFAULT 0,
    LOP_FORSOK INTEGER NOT NULL DEFAULT 0,
    LOP_LAGT_TIL ${DATETIME} NOT NULL,
    LOP_FORSOKT_SIST ${DATETIME},
    LOP_SVAR varchar(1000),
    LOP_DATA varchar(1000),
    LOP_BEKREFTET ${DATETIME},
    CONSTRAINT PK_LUMORA_OPERASJON PRIMARY KEY (LOP_TYPE, LOP_REFERANSE)
)
GO
CREATE INDEX IF NOT EXISTS IX_LUMORA_OPERASJON_STATUS ON LUMORA_OPERASJON (LOP_STATUS)
GO
-- Payments on back-office orders written before their state moved to LUMORA_OPERASJON: one begun but not
-- confirmed is asked about before it is sent again.
INSERT INTO LUMORA_OPERASJON (LOP_TYPE, LOP_REFERANSE, LOP_STATUS, LOP_FORSOK, LOP_LAGT_TIL, LOP_FORSOKT_SIST,
    LOP_SVAR, LOP_BEKREFTET)
SELECT 'ProductOrder/AddPosPayment', CAST(OLB_OR_ID AS varchar(20)) || '/' || CAST(OLB_LUMORA_OR_ID AS varchar(20)),
    CASE WHEN OLB_BEKREFTET IS NOT NULL THEN 2 WHEN OLB_FORSOK = 0 THEN 0 ELSE 1 END, OLB_FORSOK, OLB_LAGT_TIL,
    OLB_FORSOKT_SIST, OLB_FEIL, OLB_BEKREFTET
FROM ORDRE_LUMORA_BETALING
WHERE NOT EXISTS (SELECT 1 FROM LUMORA_OPERASJON WHERE LOP_TYPE = 'ProductOrder/AddPosPayment' AND
    LOP_REFERANSE = CAST(OLB_OR_ID AS varchar(20)) || '/' || CAST(OLB_LUMORA_OR_ID AS varchar(20)))
GO
-- Purchase orders and stock documents whose booking was left before the back office answered, written before
-- that state moved to LUMORA_OPERASJON (a purchase order's VB_KANSKJE_SENDT, a stock document's status 3): each
-- is unanswered, so its next approval asks before it is sent again, and the documents are open again.
INSERT INTO LUMORA_OPERASJON (LOP_TYPE, LOP_REFERANSE, LOP_STATUS, LOP_FORSOK, LOP_LAGT_TIL, LOP_FORSOKT_SIST)
SELECT 'ProductOrder/CreateCustomReplenishmentOrder', CAST(VB_ID AS varchar(20)), 1, 1,
    COALESCE(VB_TIDSPUNKT, CURRENT_TIMESTAMP), VB_TIDSPUNKT
FROM VAREBESTILLING
WHERE VB_KANSKJE_SENDT = 1 AND NOT EXISTS (SELECT 1 FROM LUMORA_OPERASJON WHERE
    LOP_TYPE = 'ProductOrder/CreateCustomReplenishmentOrder' AND LOP_REFERANSE = CAST(VB_ID AS varchar(20)))
GO
INSERT INTO LUMORA_OPERASJON (LOP_TYPE, LOP_REFERANSE, LOP_STATUS, LOP_FORSOK, LOP_LAGT_TIL, LOP_FORSOKT_SIST)
SELECT 'Lumora.UDL/LumoraPOSInternflytting', CAST(IF_ID AS varchar(20)), 1, 1, IF_TIDSPUNKT, IF_TIDSPUNKT
FROM INTERNFLYTTING
WHERE IF_STATUS = 3 AND NOT EXISTS (SELECT 1 FROM LUMORA_OPERASJON WHERE
    LOP_TYPE = 'Lumora.UDL/LumoraPOSInternflytting' AND LOP_REFERANSE = CAST(IF_ID AS varchar(20)))
GO
UPDATE INTERNFLYTTING SET IF_STATUS = 2 WHERE IF_STATUS = 3
GO
INSERT INTO LUMORA_OPERASJON (LOP_TYPE, LOP_REFERANSE, LOP_STATUS, LOP_FORSOK, LOP_LAGT_TIL, LOP_FORSOKT_SIST)
SELECT 'Lumora.UDL/LumoraPOSInternforbruk', CAST(IFO_ID AS varchar(20)), 1, 1, IFO_TIDSPUNKT, IFO_TIDSPUNKT
FROM INTERNFORBRUK
WHERE IFO_STATUS = 3 AND NOT EXISTS (SELECT 1 FROM LUMORA_OPERASJON WHERE
    LOP_TYPE = 'Lumora.UDL/LumoraPOSInternforbruk' AND LOP_REFERANSE = CAST(IFO_ID AS varchar(20)))
GO
UPDATE INTERNFORBRUK SET IFO_STATUS = 2 WHERE IFO_STATUS = 3
GO
INSERT INTO LUMORA_OPERASJON (LOP_TYPE, LOP_REFERANSE, LOP_STATUS, LOP_FORSOK, LOP_LAGT_TIL, LOP_FORSOKT_SIST)
SELECT 'Lumora.UDL/LumoraPOSBeholdningsavvik', CAST(BHA_ID AS varchar(20)), 1, 1, BHA_TIDSPUNKT, BHA_TIDSPUNKT
FROM BEHOLDNINGSAVVIK
WHERE BHA_STATUS = 3 AND NOT EXISTS (SELECT 1 FROM LUMORA_OPERASJON WHERE
    LOP_TYPE = 'Lumora.UDL/LumoraPOSBeholdningsavvik' AND LOP_REFERANSE = CAST(BHA_ID AS varchar(20)))
GO
UPDATE BEHOLDNINGSAVVIK SET BHA_STATUS = 0 WHERE BHA_STATUS = 3
GO

-- Stored value paid for on a sale but not loaded on its card (a gift card or purse top-up that failed).
CREATE TABLE IF NOT EXISTS IKKE_LADET_VERDI (
    ILV_ID INTEGER NOT NULL,
    ILV_OR_ID INTEGER NOT NULL,
    ILV_TYPE varchar(20) NOT NULL,
    ILV_BELOP ${MONEY} NOT NULL,
    ILV_TIDSPUNKT ${DATETIME} NOT NULL,
    CONSTRAINT PK_IKKE_LADET_VERDI PRIMARY KEY (ILV_ID)
)
GO

-- Default rows: each row is added only when no row with its id exists, and rows that exist are never
-- changed.

INSERT INTO BETALINGFORM (BF_ID, BF_NAVN, BF_AKTIV, BF_SKUFF, BF_SYNLIG, BF_PAAVIRKERSALG, BF_OPPGI_INFO1, BF_ER_KONTANT, BF_VU_ID)
SELECT v.column1, v.column2, v.column3, v.column4, v.column5, v.column6, v.column7, v.column8, COALESCE((SELECT MIN(VU_ID) FROM VALUTA WHERE VU_ID = (SELECT MIN(rtrim(IN_VU_ID)) FROM INNSTILLINGER)), 'NOK')
FROM (VALUES (1, 'KONTANT', 1, 1, 3, 1, 0, 1),
       (2, 'BANKKORT', 1, 0, 1, 1, 0, 0),
       (3, 'TILGODELAPP', 1, 0, 3, 1, 0, 0),
       (4, 'GAVEKORT', 1, 0, 3, 1, 0, 0),
       (5, 'SJEKK', 1, 1, 1, 1, 0, 0),
       (6, 'KREDITT', 1, 1, 1, 1, 0, 0),
       (7, 'GML. GAVEKORT', 1, 1, 1, 1, 0, 0),
       (8, 'RESERVELØSNING', 1, 0, 0, 1, 0, 0),
       (100, 'ØREAVRUNDING', 1, 0, 0, 1, 0, 0)) v
WHERE NOT EXISTS (SELECT 1 FROM BETALINGFORM t WHERE t.BF_ID = v.column1)
GO
INSERT INTO GRUNNTYPE (GT_ID, GT_NAVN)
SELECT v.column1, v.column2
FROM (VALUES (1, 'AVBRUTT BONG'),
       (2, 'ÅPNE SKUFF'),
       (3, 'NY PRIS'),
       (4, 'KRONERABATT'),
       (5, 'PROSENT RABATT'),
       (6, 'KOPI AV BONG'),
       (7, 'SLETTING AV LINJE'),
       (8, 'RETUR AV VARER')) v
WHERE NOT EXISTS (SELECT 1 FROM GRUNNTYPE t WHERE t.GT_ID = v.column1)
GO
INSERT INTO LOGGTYPE (LT_ID, LT_NAVN)
SELECT v.column1, v.column2
FROM (VALUES (1, 'ÅPNE SKUFF'),
       (2, 'NYTT SALG INITIERT'),
       (3, 'SALG PARKERT'),
       (4, 'PARKERT SALG HENTET'),
       (5, 'ORDRE KANSELLERT'),
       (6, 'ORDRE LAGRET'),
       (7, 'ORDRELINJE LAGT TIL'),
       (8, 'PRIS ENDRET'),
       (9, 'GITT LINJERABATT'),
       (10, 'GITT BONGRABATT'),
       (11, 'ANTALL ENDRET')) v
WHERE NOT EXISTS (SELECT 1 FROM LOGGTYPE t WHERE t.LT_ID = v.column1)
GO
INSERT INTO KUNDE (KU_ID, KU_NAVN)
SELECT v.column1, v.column2
FROM (VALUES (1, 'KONTANTKUNDE')) v
WHERE NOT EXISTS (SELECT 1 FROM KUNDE t WHERE t.KU_ID = v.column1)
GO
-- Scanned alias numbers are looked up by the alias alone.
CREATE INDEX IF NOT EXISTS IX_VAREALIAS_VR_ID ON VAREALIAS (VR_ID)
