-- Monthly balances of month @MES@ (run with the terminator set to a caret): every analytic account, every entity.
EXECUTE BLOCK AS
  DECLARE seed BIGINT;
  DECLARE ug INTEGER = 1;
  DECLARE i INTEGER;
  DECLARE g INTEGER;
  DECLARE balco VARCHAR(9);
  DECLARE si DOUBLE PRECISION;
  DECLARE deb DOUBLE PRECISION;
  DECLARE cre DOUBLE PRECISION;
BEGIN
  seed = @MES@ * 104729 + 3;
  WHILE (ug <= 5) DO
  BEGIN
    i = 0;
    WHILE (i < 18000) DO
    BEGIN
      g = i / 9;
      balco = CAST(1 + MOD(g, 8) AS VARCHAR(1)) || LPAD(CAST(g / 8 AS VARCHAR(6)), 6, '0') || '0' || (1 + MOD(i, 9));
      seed = MOD(seed * 1103515245 + 12345, 2147483648);
      si = IIF(MOD(seed / 16, 10) = 0, 0, MOD(seed / 8, 200000000) / 100.00 - 1000000);
      seed = MOD(seed * 1103515245 + 12345, 2147483648);
      deb = MOD(seed / 8, 50000000) / 100.00;
      seed = MOD(seed * 1103515245 + 12345, 2147483648);
      cre = IIF(MOD(seed / 16, 7) = 0, deb, MOD(seed / 8, 50000000) / 100.00);
      INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL)
        VALUES (@MES@, :ug, :balco, :si, :deb, :cre, :si + :deb - :cre);
      i = i + 1;
    END
    ug = ug + 1;
  END
END^
