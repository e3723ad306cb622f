-- Functions the program's own queries use; on SQLite the program gives each connection the same.
CREATE OR REPLACE FUNCTION ISOweek(moment timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $body$
    SELECT CAST(EXTRACT(WEEK FROM moment) AS integer)
$body$
