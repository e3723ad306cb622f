-- Reasons for a cancelled receipt.

-- Reasons of the shops whose name contains "ZUL"; other shops get none of them.
INSERT INTO GRUNN (GR_ID, GR_GT_ID, GR_NAVN)
SELECT ${NEXTID:GR_ID}, 1, 'FEILSLAG'
WHERE NOT EXISTS (SELECT 1 FROM GRUNN WHERE GR_GT_ID = 1 AND GR_NAVN = 'FEILSLAG')
  AND EXISTS (SELECT 1 FROM INNSTILLINGER WHERE upper(IN_NAVN) LIKE '%ZUL%')
GO
