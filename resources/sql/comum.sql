-- Velt 2007: what the catalog (Velt.FDB) and the declaration template (VELT2007PD.FDB) share.
-- Firebird 3, dialect 3; the database is created beforehand with the default character set
-- WIN1252. The program loads the rows of CODRET and TABUF after the scripts.

-- Version row: the program accepts ANO 2007 with VERSAO 100 or later.
CREATE TABLE VERSAO (
  ANO INTEGER NOT NULL,
  VERSAO INTEGER NOT NULL);

-- Withholding codes, one row per calendar year, code and annex kind ("0" the declaration itself,
-- "1" fund and club annexes, "2" court-process annexes). Truth columns hold "T" or "F".
CREATE TABLE CODRET (
  ANO CHAR(4) NOT NULL,
  COD_RETENCAO CHAR(4) NOT NULL,
  ANEXO CHAR(1) NOT NULL,
  PF_PJ_AMBOS CHAR(1),
  RESUMO VARCHAR(100),
  REGIME CHAR(1),
  COMPROVANTE CHAR(1),
  DEDUCAO CHAR(1),
  IN4 CHAR(1),
  SUBJUDICE CHAR(1),
  NAT_DECLARANTE VARCHAR(30),
  CONSTRAINT PK_CODRET PRIMARY KEY (ANO, COD_RETENCAO, ANEXO));

-- States offered by the generation wizard.
CREATE TABLE TABUF (
  SG_UF CHAR(2) NOT NULL,
  NM_UF VARCHAR(40),
  CONSTRAINT PK_TABUF PRIMARY KEY (SG_UF));

COMMIT;

INSERT INTO VERSAO (ANO, VERSAO) VALUES (2007, 130);

COMMIT;
