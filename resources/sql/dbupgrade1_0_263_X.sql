-- On-screen keyboards defined in the database.

CREATE TABLE IF NOT EXISTS KEYBOARD (
    Keyb_Id INTEGER NOT NULL,
    Keyb_name varchar(100),
    Keyb_SpacekeyCaption varchar(20),
    CONSTRAINT PK_KEYBOARD PRIMARY KEY (Keyb_Id)
)
GO
CREATE TABLE IF NOT EXISTS KEYBOARDKEY (
    Kk_Keyb_ID INTEGER NOT NULL,
    Kk_Tag INTEGER NOT NULL,
    KK_Value varchar(20),
    KK_ValueShift varchar(20),
    KK_valueAltGr varchar(20),
    KK_ValueAlt varchar(20),
    KK_ValueShiftAlt varchar(20),
    KK_ValueShiftAltGr varchar(20),
    Kk_Visible ${BIT} NOT NULL,
    CONSTRAINT PK_KEYBOARDKEY PRIMARY KEY (Kk_Keyb_ID, Kk_Tag)
)
GO
INSERT INTO KEYBOARD (Keyb_Id, Keyb_name, Keyb_SpacekeyCaption)
SELECT v.column1, v.column2, v.column3
FROM (VALUES (0, 'NO', 'MELLOMROM'),
       (1, 'SE', 'MELLOMSLAG'),
       (2, 'FI', 'VÄLINÄPPÄIN'),
       (3, 'EE', 'TÜHIKUKLAHV'),
       (4, 'UK', 'SPACE')) v
WHERE NOT EXISTS (SELECT 1 FROM KEYBOARD t WHERE t.Keyb_Id = v.column1)
GO
