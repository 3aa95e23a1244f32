-- Client record, five entities and a chart of 20,000 nine-digit accounts for the synthetic year:
-- 2,000 synthetic groups (codes ending 00), each with nine analytic accounts (01 to 09).
-- Analytic account number i (0 to 17,999) has the code that bench_year_journal.sql and
-- bench_year_balances.sql compute from i the same way.
INSERT INTO CADCLI (CLNT1, ENDERE, CGC, EST, MEXER, PLANO_PADRAO, BLOQBANCO, BLOQNOME, BLOQMSG)
  VALUES ('Município Sintético de Teste de Carga', 'Rua da Medição, 1000', '00.000.000/0001-00',
          'SP', '2015', 'N', 'N', NULL, NULL);
INSERT INTO TABEMPRESA VALUES (1, 'Prefeitura Municipal Sintética', 'N');
INSERT INTO TABEMPRESA VALUES (2, 'Câmara Municipal Sintética', 'N');
INSERT INTO TABEMPRESA VALUES (3, 'Fundo Municipal de Saúde Sintético', 'N');
INSERT INTO TABEMPRESA VALUES (4, 'Instituto de Previdência dos Servidores Públicos Municipais Sintético', 'N');
INSERT INTO TABEMPRESA VALUES (5, 'Serviço Autônomo de Água e Esgoto Sintético', 'N');
COMMIT;

SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE g INTEGER = 0;
  DECLARE f INTEGER;
  DECLARE prefixo VARCHAR(7);
  DECLARE natureza CHAR(1);
BEGIN
  WHILE (g < 2000) DO
  BEGIN
    prefixo = CAST(1 + MOD(g, 8) AS VARCHAR(1)) || LPAD(CAST(g / 8 AS VARCHAR(6)), 6, '0');
    natureza = IIF(MOD(g, 2) = 0, 'D', 'C');
    INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C)
      VALUES (:prefixo || '00', 'Grupo de contas ' || :prefixo || ' - consolidação', 'S', :natureza);
    f = 1;
    WHILE (f <= 9) DO
    BEGIN
      INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C)
        VALUES (:prefixo || '0' || :f,
                IIF(MOD(:g * 9 + :f, 1000) = 0, NULL,
                    'Conta analítica nº ' || :prefixo || '-' || :f || ' - Recursos Próprios/Vinculados da Administração'),
                'A', IIF(MOD(:g * 9 + :f, 97) = 0, NULL, :natureza));
      f = f + 1;
    END
    g = g + 1;
  END
END^
SET TERM ; ^
COMMIT;
