-- A new time code applies in every time profile, and a new time profile applies every time code.
CREATE OR REPLACE FUNCTION lumora_timekode_in_every_profile() RETURNS trigger LANGUAGE plpgsql AS $body$
BEGIN
    INSERT INTO TIMEPROFILTIMEKODE (TPTK_TK_ID, TPTK_TP_ID, TPTK_ANVENDES)
    SELECT NEW.TK_ID, p.TP_ID, 1 FROM TIMEPROFIL p
    WHERE NOT EXISTS (SELECT 1 FROM TIMEPROFILTIMEKODE t WHERE t.TPTK_TK_ID = NEW.TK_ID AND t.TPTK_TP_ID = p.TP_ID);
    RETURN NULL;
END
$body$
GO
DROP TRIGGER IF EXISTS ti_timekode ON TIMEKODE
GO
CREATE TRIGGER ti_timekode AFTER INSERT ON TIMEKODE
FOR EACH ROW EXECUTE FUNCTION lumora_timekode_in_every_profile()
GO
CREATE OR REPLACE FUNCTION lumora_timeprofil_with_every_code() RETURNS trigger LANGUAGE plpgsql AS $body$
BEGIN
    INSERT INTO TIMEPROFILTIMEKODE (TPTK_TK_ID, TPTK_TP_ID, TPTK_ANVENDES)
    SELECT k.TK_ID, NEW.TP_ID, 1 FROM TIMEKODE k
    WHERE NOT EXISTS (SELECT 1 FROM TIMEPROFILTIMEKODE t WHERE t.TPTK_TK_ID = k.TK_ID AND t.TPTK_TP_ID = NEW.TP_ID);
    RETURN NULL;
END
$body$
GO
DROP TRIGGER IF EXISTS ti_timeprofil ON TIMEPROFIL
GO
CREATE TRIGGER ti_timeprofil AFTER INSERT ON TIMEPROFIL
FOR EACH ROW EXECUTE FUNCTION lumora_timeprofil_with_every_code()
GO
-- An offer line must belong to an offer that exists. Renumbered and deleted offers carry their lines
-- along through the foreign key.
CREATE OR REPLACE FUNCTION lumora_pristilbudlinje_needs_offer() RETURNS trigger LANGUAGE plpgsql AS $body$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM PRISTILBUD WHERE PR_ID = NEW.PL_PR_ID) THEN
        IF TG_OP = 'INSERT' THEN
            RAISE EXCEPTION 'Feil 50002: Kan ikke legge inn en rad i PRISTILBUDLINJE fordi tilbudet ikke finnes i PRISTILBUD.';
        END IF;
        RAISE EXCEPTION 'Feil 50003: Kan ikke flytte en rad i PRISTILBUDLINJE til et tilbud som ikke finnes i PRISTILBUD.';
    END IF;
    RETURN NEW;
END
$body$
GO
DROP TRIGGER IF EXISTS ti_pristilbudlinje ON PRISTILBUDLINJE
GO
CREATE TRIGGER ti_pristilbudlinje BEFORE INSERT OR UPDATE OF PL_PR_ID ON PRISTILBUDLINJE
FOR EACH ROW EXECUTE FUNCTION lumora_pristilbudlinje_needs_offer()
