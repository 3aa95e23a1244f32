-- Journal lines of month @MES@ (run with the terminator set to a caret): for each of the five entities, @PER_UNIT@
-- lines (plus @EXTRA@), one debit and one credit line per entry, on random analytic accounts.
EXECUTE BLOCK AS
  DECLARE seed BIGINT;
  DECLARE inicio DATE;
  DECLARE ug INTEGER = 1;
  DECLARE n INTEGER;
  DECLARE k INTEGER;
  DECLARE seq INTEGER;
  DECLARE dia DATE;
  DECLARE ie SMALLINT;
  DECLARE i INTEGER;
  DECLARE g INTEGER;
  DECLARE deb VARCHAR(9);
  DECLARE cre VARCHAR(9);
  DECLARE valor NUMERIC(15,2);
  DECLARE discri VARCHAR(400);
BEGIN
  seed = @MES@ * 7919 + 17;
  inicio = DATEADD((@MES@ - 1) MONTH TO DATE '2015-01-01');
  n = (@PER_UNIT@ + @EXTRA@) / 2;
  WHILE (ug <= 5) DO
  BEGIN
    k = 0;
    WHILE (k < n) DO
    BEGIN
      seq = @MES@ * 1000000 + ug * 100000 + k;
      seed = MOD(seed * 1103515245 + 12345, 2147483648);
      dia = DATEADD(MOD(seed / 65536, 28) DAY TO inicio);
      ie = 2 + MOD(seed / 16, 30);
      seed = MOD(seed * 1103515245 + 12345, 2147483648);
      i = MOD(seed / 16, 18000);
      g = i / 9;
      deb = CAST(1 + MOD(g, 8) AS VARCHAR(1)) || LPAD(CAST(g / 8 AS VARCHAR(6)), 6, '0') || '0' || (1 + MOD(i, 9));
      seed = MOD(seed * 1103515245 + 12345, 2147483648);
      i = MOD(seed / 16, 18000);
      g = i / 9;
      cre = CAST(1 + MOD(g, 8) AS VARCHAR(1)) || LPAD(CAST(g / 8 AS VARCHAR(6)), 6, '0') || '0' || (1 + MOD(i, 9));
      seed = MOD(seed * 1103515245 + 12345, 2147483648);
      valor = MOD(seed / 8, 10000000) / 100.00;
      IF (MOD(k, 500) = 0) THEN valor = valor * 100;
      discri = IIF((ie = 2 OR ie = 4) AND MOD(k, 3) = 0, NULL,
        'Lançamento nº ' || seq || '/2015 - pagamento a "Fornecedor ' || MOD(seed / 64, 997)
        || ' Ltda." conforme processo ' || MOD(seed / 32, 9999) || '/2015 - ref. ' || dia);
      INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, UG, IE, DEBIT, CREDI, DISCRI)
        VALUES (:seq, :dia, :deb, :ug, :ie, :valor, 0, :discri);
      INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, UG, IE, DEBIT, CREDI, DISCRI)
        VALUES (:seq, :dia, :cre, :ug, :ie, 0, :valor, :discri);
      k = k + 1;
    END
    ug = ug + 1;
  END
END^
