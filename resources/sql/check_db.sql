-- Default rows, run at every connect: each row is added only when no row with its id exists, and
-- rows that exist are never changed.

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
