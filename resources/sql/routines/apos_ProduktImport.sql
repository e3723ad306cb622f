-- Product texts from PRODUKTIMPORT2, given per article: every product that VAREIMPORT2 names for the
-- article gets them. Nothing is added.
UPDATE VARE SET
    VA_INFOEKSTERN = p.PI_INFOEKSTERN,
    VA_INFOINTERN = p.PI_INFOINTERN,
    VA_INFOREGEL = p.PI_INFOREGEL
FROM PRODUKTIMPORT2 p JOIN VAREIMPORT2 s ON rtrim(s.VAI_P_ID) = rtrim(p.PI_ID)
WHERE VARE.VA_ID = rtrim(s.VAI_ID) ${NOCASE}
