-- The role the panels connect as: it may add runs and read them, never change or remove them.
-- Run as the owner of the panel's tables, after one panel (or `sync`) made them as that owner.
CREATE ROLE varden_panel LOGIN;
GRANT CONNECT ON DATABASE facility TO varden_panel;
GRANT USAGE ON SCHEMA public TO varden_panel;
REVOKE ALL ON ALL TABLES IN SCHEMA public FROM varden_panel;
GRANT SELECT, INSERT ON ALL TABLES IN SCHEMA public TO varden_panel;
