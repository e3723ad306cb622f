-- A purchase order whose send to the back office was left while its answer was awaited: the next approval
-- asks before sending it again. Kept in the shop only.

--@if-missing column VAREBESTILLING VB_KANSKJE_SENDT
ALTER TABLE VAREBESTILLING ADD COLUMN VB_KANSKJE_SENDT INTEGER NULL
GO
