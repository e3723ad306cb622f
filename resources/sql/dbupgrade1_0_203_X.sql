-- Journal events that go into the event report of the SAF-T export.

UPDATE LOGGTYPE SET LT_HENDELSELOGG = 1
WHERE LT_HENDELSELOGG = 0 AND (LT_ID IN (1, 3, 4, 6) OR LT_ID BETWEEN 14 AND 36)
GO
