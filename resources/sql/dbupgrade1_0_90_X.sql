-- Reasons for a three-for-two discount.

-- Reasons of the shops whose name contains "ZUL"; other shops get none of them.
INSERT INTO GRUNN (GR_ID, GR_GT_ID, GR_NAVN)
SELECT ${NEXTID:GR_ID}, 5, '3 FOR 2'
WHERE NOT EXISTS (SELECT 1 FROM GRUNN WHERE GR_GT_ID = 5 AND GR_NAVN = '3 FOR 2')
  AND EXISTS (SELECT 1 FROM INNSTILLINGER WHERE upper(IN_NAVN) LIKE '%ZUL%')
GO
