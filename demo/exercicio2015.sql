-- Demo fiscal year 2015 of the (imaginary) municipality of Vale Sereno: four entities, a chart of
-- a few hundred nine-digit accounts, some seven thousand journal lines over the year and the
-- monthly balances that follow from them. Run after tests/fixtures/schema.sql on a WIN1252
-- database with isql-fb -ch UTF8. Everything bulky is generated here, inside Firebird, from small
-- tables of names; the generator is a fixed-seed congruential sequence, so every build gives the
-- same year.

INSERT INTO CADCLI (CLNT1, ENDERE, CGC, EST, MEXER, PLANO_PADRAO, BLOQBANCO, BLOQNOME, BLOQMSG)
  VALUES ('Município de Vale Sereno', 'Praça Coronel Álvaro Brandão, 1 - Centro', '12.345.678/0001-90',
          'SP', '2015', 'N', 'N', NULL, NULL);

INSERT INTO TABEMPRESA (EMPRESA, NOME, INCORPORADO) VALUES (1, 'Prefeitura Municipal de Vale Sereno', 'N');
INSERT INTO TABEMPRESA (EMPRESA, NOME, INCORPORADO) VALUES (2, 'Câmara Municipal de Vale Sereno', 'N');
INSERT INTO TABEMPRESA (EMPRESA, NOME, INCORPORADO) VALUES (3, 'Fundo Municipal de Saúde de Vale Sereno', 'N');
INSERT INTO TABEMPRESA (EMPRESA, NOME, INCORPORADO) VALUES (4, 'Instituto de Previdência dos Servidores Municipais de Vale Sereno', 'N');
COMMIT;

-- ---------------------------------------------------------------------------------------------
-- Chart of accounts. Each row of DEMO_RAMO is a synthetic account; FILHOS lists the titles of
-- its analytic accounts (codes ending 01, 02, ...), separated by "|", or "*n" for the parent's
-- title followed by each of the first n sources of funds.
CREATE TABLE DEMO_FONTE (N SMALLINT, NOME VARCHAR(60));
CREATE TABLE DEMO_RAMO (BALCO VARCHAR(9), TITCO VARCHAR(120), D_C CHAR(1), FILHOS VARCHAR(1000));
COMMIT;

INSERT INTO DEMO_FONTE VALUES (1, 'Recursos Próprios');
INSERT INTO DEMO_FONTE VALUES (2, 'Educação');
INSERT INTO DEMO_FONTE VALUES (3, 'Saúde');
INSERT INTO DEMO_FONTE VALUES (4, 'FUNDEB');
INSERT INTO DEMO_FONTE VALUES (5, 'Convênios Estaduais');
INSERT INTO DEMO_FONTE VALUES (6, 'Convênios Federais');
INSERT INTO DEMO_FONTE VALUES (7, 'Assistência Social');
INSERT INTO DEMO_FONTE VALUES (8, 'Regime Próprio de Previdência');
INSERT INTO DEMO_FONTE VALUES (9, 'Operações de Crédito');
INSERT INTO DEMO_FONTE VALUES (10, 'Alienação de Bens');
INSERT INTO DEMO_FONTE VALUES (11, 'Royalties');
INSERT INTO DEMO_FONTE VALUES (12, 'Outras Vinculações');

INSERT INTO DEMO_RAMO VALUES ('100000000', 'Ativo', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('110000000', 'Ativo Circulante', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('111000000', 'Caixa e Equivalentes de Caixa', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('111100000', 'Caixa e Equivalentes de Caixa em Moeda Nacional', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('111110000', 'Caixa e Equivalentes de Caixa em Moeda Nacional - Consolidação', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('111110100', 'Bancos Conta Movimento', 'D', '*12');
INSERT INTO DEMO_RAMO VALUES ('111110200', 'Aplicações Financeiras de Liquidez Imediata', 'D', '*8');
INSERT INTO DEMO_RAMO VALUES ('112000000', 'Créditos a Curto Prazo', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('112100000', 'Créditos Tributários a Receber', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('112110000', 'Créditos Tributários a Receber - Consolidação', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('112110100', 'Impostos a Receber', 'D', 'IPTU a Receber|ISS a Receber|ITBI a Receber|IRRF a Receber');
INSERT INTO DEMO_RAMO VALUES ('112110200', 'Taxas a Receber', 'D', 'Taxa de Coleta de Lixo a Receber|Taxa de Licença e Funcionamento a Receber|Taxa de Expediente a Receber');
INSERT INTO DEMO_RAMO VALUES ('112200000', 'Créditos de Transferências a Receber', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('112210000', 'Créditos de Transferências a Receber - Consolidação', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('112210100', 'Transferências da União a Receber', 'D', 'FPM a Receber|ITR a Receber|SUS a Receber|FNDE a Receber');
INSERT INTO DEMO_RAMO VALUES ('112210200', 'Transferências do Estado a Receber', 'D', 'ICMS a Receber|IPVA a Receber|IPI Exportação a Receber');
INSERT INTO DEMO_RAMO VALUES ('113000000', 'Demais Créditos e Valores a Curto Prazo', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('113800000', 'Outros Créditos a Receber e Valores a Curto Prazo', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('113810000', 'Outros Créditos a Receber e Valores a Curto Prazo - Consolidação', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('113810100', 'Adiantamentos Concedidos', 'D', 'Adiantamento de Férias|Adiantamento de 13º Salário|Suprimento de Fundos');
INSERT INTO DEMO_RAMO VALUES ('115000000', 'Estoques', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('115600000', 'Almoxarifado', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('115610000', 'Almoxarifado - Consolidação', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('115610100', 'Materiais em Almoxarifado', 'D', 'Material de Expediente|Material de Limpeza|Medicamentos|Gêneros Alimentícios|Combustíveis e Lubrificantes');
INSERT INTO DEMO_RAMO VALUES ('120000000', 'Ativo Não Circulante', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('123000000', 'Imobilizado', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('123100000', 'Bens Móveis', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('123110000', 'Bens Móveis - Consolidação', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('123110100', 'Bens Móveis em Uso', 'D', 'Máquinas e Equipamentos|Veículos|Mobiliário em Geral|Equipamentos de Informática|Equipamentos Médico-Hospitalares');
INSERT INTO DEMO_RAMO VALUES ('123200000', 'Bens Imóveis', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('123210000', 'Bens Imóveis - Consolidação', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('123210100', 'Bens Imóveis em Uso', 'D', 'Edifícios|Terrenos|Obras em Andamento|Estradas e Vias Públicas');
INSERT INTO DEMO_RAMO VALUES ('123800000', '(-) Depreciação, Exaustão e Amortização Acumuladas', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('123810000', '(-) Depreciação Acumulada - Consolidação', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('123810100', '(-) Depreciação Acumulada', 'C', '(-) Depreciação de Bens Móveis|(-) Depreciação de Bens Imóveis');

INSERT INTO DEMO_RAMO VALUES ('200000000', 'Passivo e Patrimônio Líquido', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('210000000', 'Passivo Circulante', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('211000000', 'Obrigações Trabalhistas, Previdenciárias e Assistenciais a Pagar a Curto Prazo', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('211100000', 'Pessoal a Pagar', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('211110000', 'Pessoal a Pagar - Consolidação', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('211110100', 'Salários, Remunerações e Benefícios', 'C', 'Salários e Vencimentos a Pagar|Subsídios de Agentes Políticos a Pagar|13º Salário a Pagar|Férias a Pagar|Benefícios Previdenciários a Pagar');
INSERT INTO DEMO_RAMO VALUES ('211400000', 'Encargos Sociais a Pagar', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('211410000', 'Encargos Sociais a Pagar - Consolidação', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('211410100', 'Contribuições ao RPPS a Pagar', 'C', 'Contribuição Patronal ao RPPS|Contribuição dos Servidores ao RPPS');
INSERT INTO DEMO_RAMO VALUES ('213000000', 'Fornecedores e Contas a Pagar a Curto Prazo', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('213100000', 'Fornecedores e Contas a Pagar Nacionais a Curto Prazo', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('213110000', 'Fornecedores e Contas a Pagar Nacionais - Consolidação', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('213110100', 'Fornecedores Nacionais', 'C', 'Fornecedores de Materiais|Prestadores de Serviços|Empreiteiras de Obras|Concessionárias de Serviços Públicos');
INSERT INTO DEMO_RAMO VALUES ('218000000', 'Demais Obrigações a Curto Prazo', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('218800000', 'Valores Restituíveis', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('218810000', 'Valores Restituíveis - Consolidação', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('218810100', 'Consignações', 'C', 'INSS Retido|IRRF Retido|Pensão Alimentícia|Empréstimos Consignados|Contribuições Sindicais');
INSERT INTO DEMO_RAMO VALUES ('220000000', 'Passivo Não Circulante', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('222000000', 'Empréstimos e Financiamentos a Longo Prazo', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('222100000', 'Empréstimos a Longo Prazo - Internos', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('222110000', 'Empréstimos a Longo Prazo - Internos - Consolidação', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('222110100', 'Empréstimos Internos', 'C', 'Caixa Econômica Federal - Saneamento|BNDES - Pavimentação Urbana');
INSERT INTO DEMO_RAMO VALUES ('227000000', 'Provisões a Longo Prazo', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('227200000', 'Provisões Matemáticas Previdenciárias a Longo Prazo', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('227210000', 'Provisões Matemáticas Previdenciárias - Consolidação', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('227210100', 'Plano Previdenciário - Provisões', 'C', 'Benefícios Concedidos|Benefícios a Conceder');
INSERT INTO DEMO_RAMO VALUES ('230000000', 'Patrimônio Líquido', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('237000000', 'Resultados Acumulados', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('237100000', 'Superávits ou Déficits Acumulados', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('237110000', 'Superávits ou Déficits Acumulados - Consolidação', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('237110100', 'Superávits ou Déficits', 'C', 'Superávit ou Déficit do Exercício|Superávit ou Déficit de Exercícios Anteriores');

INSERT INTO DEMO_RAMO VALUES ('300000000', 'Variação Patrimonial Diminutiva', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('310000000', 'Pessoal e Encargos', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('311000000', 'Remuneração a Pessoal', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('311100000', 'Remuneração a Pessoal Ativo Civil - Abrangidos pelo RPPS', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('311110000', 'Remuneração a Pessoal Ativo Civil - RPPS - Consolidação', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('311110100', 'Vencimentos e Vantagens Fixas - Pessoal Civil', 'D', 'Vencimentos e Salários|Gratificações|13º Salário|Férias - Abono Constitucional|Adicional por Tempo de Serviço');
INSERT INTO DEMO_RAMO VALUES ('312000000', 'Encargos Patronais', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('312100000', 'Encargos Patronais - RPPS', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('312110000', 'Encargos Patronais - RPPS - Consolidação', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('312110100', 'Contribuições Patronais ao RPPS', 'D', 'Contribuição Patronal - Pessoal Ativo|Aporte para Cobertura do Déficit Atuarial');
INSERT INTO DEMO_RAMO VALUES ('320000000', 'Benefícios Previdenciários e Assistenciais', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('321000000', 'Aposentadorias e Reformas', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('321100000', 'Aposentadorias - RPPS', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('321110000', 'Aposentadorias - RPPS - Consolidação', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('321110100', 'Aposentadorias', 'D', 'Aposentadorias por Tempo de Contribuição|Aposentadorias por Invalidez|Aposentadorias Compulsórias');
INSERT INTO DEMO_RAMO VALUES ('322000000', 'Pensões', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('322100000', 'Pensões - RPPS', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('322110000', 'Pensões - RPPS - Consolidação', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('322110100', 'Pensões Concedidas', 'D', 'Pensões por Morte de Servidor Ativo|Pensões por Morte de Aposentado');
INSERT INTO DEMO_RAMO VALUES ('330000000', 'Uso de Bens, Serviços e Consumo de Capital Fixo', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('331000000', 'Uso de Material de Consumo', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('331100000', 'Consumo de Material', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('331110000', 'Consumo de Material - Consolidação', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('331110100', 'Material Consumido', 'D', 'Material de Expediente|Material de Limpeza|Medicamentos|Gêneros Alimentícios|Combustíveis e Lubrificantes');
INSERT INTO DEMO_RAMO VALUES ('332000000', 'Serviços', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('332300000', 'Serviços de Terceiros - Pessoa Jurídica', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('332310000', 'Serviços de Terceiros - Pessoa Jurídica - Consolidação', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('332310100', 'Serviços de Terceiros - PJ', 'D', 'Energia Elétrica|Água e Esgoto|Telefonia e Internet|Locação de Imóveis|Manutenção de Veículos|Coleta de Lixo|Serviços de Limpeza e Conservação');
INSERT INTO DEMO_RAMO VALUES ('333000000', 'Depreciação, Amortização e Exaustão', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('333100000', 'Depreciação', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('333110000', 'Depreciação - Consolidação', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('333110100', 'Depreciação do Imobilizado', 'D', 'Depreciação de Bens Móveis|Depreciação de Bens Imóveis');
INSERT INTO DEMO_RAMO VALUES ('350000000', 'Transferências e Delegações Concedidas', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('351000000', 'Transferências Intragovernamentais', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('351100000', 'Transferências Concedidas para a Execução Orçamentária', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('351120000', 'Transferências Concedidas - Intra OFSS', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('351120100', 'Repasse Concedido', 'D', 'Repasse à Câmara Municipal (Duodécimo)|Repasse ao Fundo Municipal de Saúde|Repasse ao Instituto de Previdência');

INSERT INTO DEMO_RAMO VALUES ('400000000', 'Variação Patrimonial Aumentativa', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('410000000', 'Impostos, Taxas e Contribuições de Melhoria', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('411000000', 'Impostos', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('411200000', 'Impostos sobre o Patrimônio e a Renda', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('411210000', 'Impostos sobre o Patrimônio e a Renda - Consolidação', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('411210100', 'Impostos sobre o Patrimônio', 'C', 'IPTU|ITBI|IRRF');
INSERT INTO DEMO_RAMO VALUES ('411300000', 'Impostos sobre a Produção e a Circulação', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('411310000', 'Impostos sobre a Produção e a Circulação - Consolidação', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('411310100', 'Imposto sobre Serviços', 'C', 'ISS - Próprio|ISS - Retido na Fonte');
INSERT INTO DEMO_RAMO VALUES ('412000000', 'Taxas', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('412100000', 'Taxas pelo Exercício do Poder de Polícia', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('412110000', 'Taxas pelo Exercício do Poder de Polícia - Consolidação', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('412110100', 'Taxas de Polícia', 'C', 'Taxa de Licença e Funcionamento|Taxa de Vigilância Sanitária');
INSERT INTO DEMO_RAMO VALUES ('420000000', 'Contribuições', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('421000000', 'Contribuições Sociais', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('421100000', 'Contribuições Sociais - RPPS', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('421110000', 'Contribuições Sociais - RPPS - Consolidação', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('421110100', 'Contribuições ao RPPS', 'C', 'Contribuição do Servidor Ativo|Contribuição do Aposentado|Contribuição do Pensionista|Contribuição Patronal Recebida');
INSERT INTO DEMO_RAMO VALUES ('440000000', 'Variações Patrimoniais Aumentativas Financeiras', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('445000000', 'Remuneração de Depósitos Bancários e Aplicações Financeiras', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('445200000', 'Remuneração de Aplicações Financeiras', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('445210000', 'Remuneração de Aplicações Financeiras - Consolidação', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('445210100', 'Rendimentos de Aplicações', 'C', '*8');
INSERT INTO DEMO_RAMO VALUES ('450000000', 'Transferências e Delegações Recebidas', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('451000000', 'Transferências Intragovernamentais', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('451100000', 'Transferências Recebidas para a Execução Orçamentária', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('451120000', 'Transferências Recebidas - Intra OFSS', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('451120100', 'Repasse Recebido', 'C', 'Duodécimo Recebido|Repasse Recebido para a Saúde|Repasse Recebido para a Previdência');
INSERT INTO DEMO_RAMO VALUES ('452000000', 'Transferências Intergovernamentais', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('452100000', 'Transferências Intergovernamentais da União', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('452130000', 'Participações e Contribuições da União', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('452130100', 'Cota-Parte da União', 'C', 'FPM - Cota Mensal|ITR|SUS - Atenção Básica|FNDE - Salário-Educação');
INSERT INTO DEMO_RAMO VALUES ('452200000', 'Transferências Intergovernamentais dos Estados', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('452230000', 'Participações e Contribuições do Estado', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('452230100', 'Cota-Parte do Estado', 'C', 'ICMS|IPVA|IPI Exportação');

INSERT INTO DEMO_RAMO VALUES ('500000000', 'Controles da Aprovação do Planejamento e Orçamento', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('520000000', 'Orçamento Aprovado', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('521000000', 'Previsão da Receita', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('521100000', 'Previsão Inicial da Receita', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('521110000', 'Previsão Inicial da Receita Bruta', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('521110100', 'Previsão Inicial', 'D', 'Receita Tributária|Receita de Contribuições|Receita Patrimonial|Transferências Correntes|Receitas de Capital');
INSERT INTO DEMO_RAMO VALUES ('522000000', 'Fixação da Despesa', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('522100000', 'Dotação Orçamentária', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('522110000', 'Dotação Inicial', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('522110100', 'Dotação Inicial por Grupo', 'D', 'Pessoal e Encargos Sociais|Outras Despesas Correntes|Investimentos|Amortização da Dívida');
INSERT INTO DEMO_RAMO VALUES ('522120000', 'Dotação Adicional por Tipo de Crédito', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('522120100', 'Créditos Adicionais', 'D', 'Crédito Suplementar|Crédito Especial|Crédito Extraordinário');

INSERT INTO DEMO_RAMO VALUES ('600000000', 'Controles da Execução do Planejamento e Orçamento', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('620000000', 'Execução do Orçamento', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('621000000', 'Execução da Receita', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('621100000', 'Receita a Realizar', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('621100100', 'Receita a Realizar por Categoria', 'C', 'Receita Tributária|Receita de Contribuições|Receita Patrimonial|Transferências Correntes|Receitas de Capital');
INSERT INTO DEMO_RAMO VALUES ('621200000', 'Receita Realizada', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('621200100', 'Receita Realizada por Categoria', 'C', 'Receita Tributária|Receita de Contribuições|Receita Patrimonial|Transferências Correntes|Receitas de Capital');
INSERT INTO DEMO_RAMO VALUES ('622000000', 'Execução da Despesa', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('622100000', 'Disponibilidades de Crédito', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('622110000', 'Crédito Disponível', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('622110100', 'Crédito Disponível por Grupo', 'C', 'Pessoal e Encargos Sociais|Outras Despesas Correntes|Investimentos|Amortização da Dívida');
INSERT INTO DEMO_RAMO VALUES ('622130000', 'Crédito Utilizado', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('622130100', 'Crédito Empenhado a Liquidar', 'C', 'Pessoal e Encargos Sociais|Outras Despesas Correntes|Investimentos|Amortização da Dívida');
INSERT INTO DEMO_RAMO VALUES ('622130300', 'Crédito Empenhado Liquidado a Pagar', 'C', 'Pessoal e Encargos Sociais|Outras Despesas Correntes|Investimentos|Amortização da Dívida');
INSERT INTO DEMO_RAMO VALUES ('622130400', 'Crédito Empenhado Liquidado Pago', 'C', 'Pessoal e Encargos Sociais|Outras Despesas Correntes|Investimentos|Amortização da Dívida');

INSERT INTO DEMO_RAMO VALUES ('700000000', 'Controles Devedores', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('710000000', 'Atos Potenciais', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('711000000', 'Atos Potenciais Ativos', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('711200000', 'Direitos Conveniados e Outros Instrumentos Congêneres', 'D', NULL);
INSERT INTO DEMO_RAMO VALUES ('711210100', 'Convênios e Contratos de Repasse', 'D', 'Convênios a Receber|Contratos de Repasse a Receber');
INSERT INTO DEMO_RAMO VALUES ('800000000', 'Controles Credores', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('810000000', 'Execução dos Atos Potenciais', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('811000000', 'Execução dos Atos Potenciais Ativos', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('811200000', 'Execução de Direitos Conveniados', 'C', NULL);
INSERT INTO DEMO_RAMO VALUES ('811210100', 'Execução de Convênios e Contratos de Repasse', 'C', 'Convênios a Receber a Executar|Convênios Recebidos');
COMMIT;

SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE balco VARCHAR(9);
  DECLARE titco VARCHAR(120);
  DECLARE d_c CHAR(1);
  DECLARE filhos VARCHAR(1000);
  DECLARE resto VARCHAR(1000);
  DECLARE item VARCHAR(120);
  DECLARE fonte VARCHAR(60);
  DECLARE i SMALLINT;
  DECLARE n SMALLINT;
  DECLARE p SMALLINT;
BEGIN
  FOR SELECT BALCO, TITCO, D_C, FILHOS FROM DEMO_RAMO ORDER BY BALCO
      INTO :balco, :titco, :d_c, :filhos DO
  BEGIN
    INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C) VALUES (:balco, :titco, 'S', :d_c);
    i = 1;
    IF (filhos STARTING WITH '*') THEN
    BEGIN
      n = CAST(SUBSTRING(filhos FROM 2) AS SMALLINT);
      WHILE (i <= n) DO
      BEGIN
        SELECT NOME FROM DEMO_FONTE WHERE N = :i INTO :fonte;
        INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C)
          VALUES (LEFT(:balco, 7) || LPAD(CAST(:i AS VARCHAR(2)), 2, '0'), :titco || ' - ' || :fonte, 'A', :d_c);
        i = i + 1;
      END
    END
    ELSE IF (filhos IS NOT NULL) THEN
    BEGIN
      resto = filhos || '|';
      WHILE (CHAR_LENGTH(resto) > 0) DO
      BEGIN
        p = POSITION('|' IN resto);
        item = LEFT(resto, p - 1);
        resto = SUBSTRING(resto FROM p + 1);
        INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C)
          VALUES (LEFT(:balco, 7) || LPAD(CAST(:i AS VARCHAR(2)), 2, '0'), :item, 'A', :d_c);
        i = i + 1;
      END
    END
  END
END^
SET TERM ; ^
COMMIT;

-- ---------------------------------------------------------------------------------------------
-- Journal. DEMO_MODELO holds the kinds of entries each entity makes (EMPRESAS lists the entity
-- codes that use it), the first seven digits of the debit and credit accounts, the description
-- (%N entry number, %F supplier, %M month name; NULL for routine entries), a weight and an
-- amount range in reais.
CREATE TABLE DEMO_MODELO (ID SMALLINT, IE SMALLINT, EMPRESAS VARCHAR(4), CONTA_D VARCHAR(7),
  CONTA_C VARCHAR(7), HIST VARCHAR(120), PESO SMALLINT, VMIN INTEGER, VMAX INTEGER);
CREATE TABLE DEMO_FORNECEDOR (N SMALLINT, NOME VARCHAR(60));
CREATE TABLE DEMO_MES (N SMALLINT, NOME VARCHAR(12));
CREATE TABLE DEMO_CONTA (PREFIXO VARCHAR(7), N SMALLINT, BALCO VARCHAR(9));
CREATE TABLE DEMO_QTD (PREFIXO VARCHAR(7), QTD SMALLINT);
CREATE INDEX DEMO_CONTA_IX ON DEMO_CONTA (PREFIXO, N);
CREATE INDEX DEMO_QTD_IX ON DEMO_QTD (PREFIXO);
CREATE EXCEPTION DEMO_SEM_CONTA 'Modelo de lançamento sem conta analítica';
COMMIT;

INSERT INTO DEMO_MODELO VALUES (1, 5, '1234', '6221101', '6221301', 'Empenho nº %N/2015 - %F', 20, 100, 60000);
INSERT INTO DEMO_MODELO VALUES (2, 6, '1234', '6221301', '6221303', 'Liquidação do empenho nº %N/2015 - %F', 15, 100, 60000);
INSERT INTO DEMO_MODELO VALUES (3, 6, '1234', '3311101', '2131101', 'Consumo de material - NF %N - %F', 10, 50, 20000);
INSERT INTO DEMO_MODELO VALUES (4, 6, '1234', '3323101', '2131101', 'Serviços de terceiros - NF %N - %F', 10, 200, 45000);
INSERT INTO DEMO_MODELO VALUES (5, 7, '1234', '2131101', '1111101', 'Pagamento a fornecedor - %F', 15, 100, 60000);
INSERT INTO DEMO_MODELO VALUES (6, 7, '1234', '6221303', '6221304', 'Pagamento do empenho nº %N/2015', 10, 100, 60000);
INSERT INTO DEMO_MODELO VALUES (7, 8, '1', '1111101', '4112101', 'Arrecadação de IPTU/ITBI - guia nº %N', 10, 30, 15000);
INSERT INTO DEMO_MODELO VALUES (8, 8, '1', '1111101', '4113101', 'Arrecadação de ISS - guia nº %N', 10, 50, 25000);
INSERT INTO DEMO_MODELO VALUES (9, 9, '13', '1111101', '4521301', 'Crédito de transferência da União - %M', 5, 50000, 1800000);
INSERT INTO DEMO_MODELO VALUES (10, 9, '1', '1111101', '4522301', 'Crédito de cota-parte do Estado - %M', 5, 30000, 900000);
INSERT INTO DEMO_MODELO VALUES (11, 10, '1234', '3111101', '2111101', 'Folha de pagamento de %M/2015', 8, 20000, 1500000);
INSERT INTO DEMO_MODELO VALUES (12, 11, '1234', '2111101', '1111101', 'Pagamento da folha de %M/2015', 6, 20000, 1500000);
INSERT INTO DEMO_MODELO VALUES (13, 12, '1234', '2111101', '2188101', 'Retenções da folha de %M/2015', 4, 1000, 150000);
INSERT INTO DEMO_MODELO VALUES (14, 13, '1', '3511201', '1111101', 'Repasse financeiro concedido - %M/2015', 4, 50000, 700000);
INSERT INTO DEMO_MODELO VALUES (15, 14, '234', '1111101', '4511201', 'Repasse financeiro recebido - %M/2015', 4, 50000, 700000);
INSERT INTO DEMO_MODELO VALUES (16, 4, '1234', '3331101', '1238101', NULL, 3, 500, 30000);
INSERT INTO DEMO_MODELO VALUES (17, 15, '1234', '1111102', '1111101', 'Aplicação financeira - %M/2015', 3, 10000, 500000);
INSERT INTO DEMO_MODELO VALUES (18, 16, '1234', '1111101', '4452101', 'Rendimento de aplicação financeira - %M/2015', 3, 10, 25000);
INSERT INTO DEMO_MODELO VALUES (19, 17, '4', '1111101', '4211101', 'Contribuições previdenciárias de %M/2015', 10, 5000, 400000);
INSERT INTO DEMO_MODELO VALUES (20, 18, '4', '3211101', '2111101', 'Folha de aposentadorias de %M/2015', 8, 20000, 900000);
INSERT INTO DEMO_MODELO VALUES (21, 19, '4', '3221101', '2111101', 'Folha de pensões de %M/2015', 4, 5000, 300000);
INSERT INTO DEMO_MODELO VALUES (22, 20, '13', '1156101', '2131101', 'Entrada no almoxarifado - NF %N - %F', 5, 100, 35000);
INSERT INTO DEMO_MODELO VALUES (23, 21, '13', '3311101', '1156101', 'Requisição de material nº %N', 5, 20, 8000);
INSERT INTO DEMO_MODELO VALUES (24, 22, '123', '1231101', '2131101', 'Aquisição de bens móveis - %F', 2, 800, 250000);
INSERT INTO DEMO_MODELO VALUES (25, 23, '1', '1232101', '2131101', 'Medição de obra nº %N - "%F"', 2, 10000, 1200000);
INSERT INTO DEMO_MODELO VALUES (26, 24, '1234', '6211001', '6212001', 'Realização da receita - guia nº %N', 8, 100, 500000);
INSERT INTO DEMO_MODELO VALUES (27, 25, '1234', '5221201', '6221101', 'Abertura de crédito adicional - decreto nº %N/2015', 1, 5000, 800000);
INSERT INTO DEMO_MODELO VALUES (28, 26, '1234', '1138101', '1111101', 'Concessão de adiantamento - %F', 2, 100, 5000);
INSERT INTO DEMO_MODELO VALUES (29, 27, '1234', '3121101', '2114101', 'Encargos patronais RPPS de %M/2015', 3, 2000, 300000);
INSERT INTO DEMO_MODELO VALUES (30, 28, '1234', '2114101', '1111101', 'Recolhimento ao RPPS de %M/2015', 3, 2000, 300000);
INSERT INTO DEMO_MODELO VALUES (31, 29, '1', '7112101', '8112101', 'Convênio nº %N/2015 firmado', 1, 20000, 900000);
INSERT INTO DEMO_MODELO VALUES (32, 30, '1', '2221101', '1111101', 'Amortização de empréstimo - parcela de %M', 1, 10000, 120000);
INSERT INTO DEMO_MODELO VALUES (33, 31, '4', '3221101', '2272101', 'Atualização de provisão matemática', 1, 10000, 600000);
INSERT INTO DEMO_MODELO VALUES (34, 3, '1234', '3323101', '3311101', 'Reclassificação contábil - processo %N/2015', 1, 10, 3000);

INSERT INTO DEMO_FORNECEDOR VALUES (0, 'Papelaria Vale Sereno Ltda.');
INSERT INTO DEMO_FORNECEDOR VALUES (1, 'Auto Posto Serra Azul Ltda.');
INSERT INTO DEMO_FORNECEDOR VALUES (2, 'Construtora Pedra Firme S/A');
INSERT INTO DEMO_FORNECEDOR VALUES (3, 'Distribuidora de Medicamentos Boa Saúde Ltda.');
INSERT INTO DEMO_FORNECEDOR VALUES (4, 'Companhia de Energia do Vale');
INSERT INTO DEMO_FORNECEDOR VALUES (5, 'Serviço Autônomo de Água e Esgoto');
INSERT INTO DEMO_FORNECEDOR VALUES (6, 'Limpadora Cristal - Serviços Gerais Ltda.');
INSERT INTO DEMO_FORNECEDOR VALUES (7, 'Mercearia São Benedito ME');
INSERT INTO DEMO_FORNECEDOR VALUES (8, 'Info Vale Tecnologia Ltda. - EPP');
INSERT INTO DEMO_FORNECEDOR VALUES (9, 'Oficina Mecânica Irmãos Araújo');
INSERT INTO DEMO_FORNECEDOR VALUES (10, 'Telecomunicações do Interior S/A');
INSERT INTO DEMO_FORNECEDOR VALUES (11, 'José Antônio da Conceição - MEI');

INSERT INTO DEMO_MES VALUES (1, 'janeiro');
INSERT INTO DEMO_MES VALUES (2, 'fevereiro');
INSERT INTO DEMO_MES VALUES (3, 'março');
INSERT INTO DEMO_MES VALUES (4, 'abril');
INSERT INTO DEMO_MES VALUES (5, 'maio');
INSERT INTO DEMO_MES VALUES (6, 'junho');
INSERT INTO DEMO_MES VALUES (7, 'julho');
INSERT INTO DEMO_MES VALUES (8, 'agosto');
INSERT INTO DEMO_MES VALUES (9, 'setembro');
INSERT INTO DEMO_MES VALUES (10, 'outubro');
INSERT INTO DEMO_MES VALUES (11, 'novembro');
INSERT INTO DEMO_MES VALUES (12, 'dezembro');
COMMIT;

SET TERM ^ ;
-- Numbers the analytic accounts under each prefix the models use, for picking one at random.
EXECUTE BLOCK AS
  DECLARE prefixo VARCHAR(7);
  DECLARE balco VARCHAR(9);
  DECLARE n SMALLINT;
BEGIN
  FOR SELECT CONTA_D FROM DEMO_MODELO UNION SELECT CONTA_C FROM DEMO_MODELO INTO :prefixo DO
  BEGIN
    n = 0;
    FOR SELECT BALCO FROM CONPLA_TCE WHERE TIPO = 'A' AND BALCO STARTING WITH :prefixo ORDER BY BALCO
        INTO :balco DO
    BEGIN
      n = n + 1;
      INSERT INTO DEMO_CONTA VALUES (:prefixo, :n, :balco);
    END
    IF (n = 0) THEN
      EXCEPTION DEMO_SEM_CONTA 'Nenhuma conta analítica começa com ' || prefixo;
    INSERT INTO DEMO_QTD VALUES (:prefixo, :n);
  END
END^

-- Opening entries of 2 January (type 2, no description) and then, for every month and entity,
-- a number of entries picked from the models by weight: one debit and one credit line each.
EXECUTE BLOCK AS
  DECLARE seed BIGINT = 20150101;
  DECLARE r BIGINT;
  DECLARE seq INTEGER = 0;
  DECLARE ug INTEGER;
  DECLARE qtd_mes INTEGER;
  DECLARE mes SMALLINT;
  DECLARE k INTEGER;
  DECLARE dias SMALLINT;
  DECLARE inicio DATE;
  DECLARE dia DATE;
  DECLARE total INTEGER;
  DECLARE acum INTEGER;
  DECLARE ie SMALLINT;
  DECLARE conta_d VARCHAR(7);
  DECLARE conta_c VARCHAR(7);
  DECLARE hist VARCHAR(120);
  DECLARE peso SMALLINT;
  DECLARE vmin INTEGER;
  DECLARE vmax INTEGER;
  DECLARE qtd SMALLINT;
  DECLARE deb VARCHAR(9);
  DECLARE cre VARCHAR(9);
  DECLARE valor NUMERIC(15,2);
  DECLARE fornecedor VARCHAR(60);
  DECLARE nome_mes VARCHAR(12);
  DECLARE i SMALLINT;
BEGIN
  FOR SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA INTO :ug DO
  BEGIN
    seq = seq + 1;
    i = 1;
    WHILE (i <= 5) DO
    BEGIN
      seed = MOD(seed * 1103515245 + 12345, 2147483648);
      valor = (MOD(seed / 16, 4000000) + 100000) * 10 / (ug * ug) + MOD(seed / 7, 100) / 100.00;
      INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, UG, IE, DEBIT, CREDI, DISCRI)
        VALUES (:seq, '2015-01-02', '5211101' || LPAD(CAST(:i AS VARCHAR(2)), 2, '0'), :ug, 2, :valor, 0, NULL);
      INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, UG, IE, DEBIT, CREDI, DISCRI)
        VALUES (:seq, '2015-01-02', '6211001' || LPAD(CAST(:i AS VARCHAR(2)), 2, '0'), :ug, 2, 0, :valor, NULL);
      i = i + 1;
    END
    seq = seq + 1;
    i = 1;
    WHILE (i <= 4) DO
    BEGIN
      seed = MOD(seed * 1103515245 + 12345, 2147483648);
      valor = (MOD(seed / 16, 5000000) + 100000) * 10 / (ug * ug) + MOD(seed / 7, 100) / 100.00;
      INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, UG, IE, DEBIT, CREDI, DISCRI)
        VALUES (:seq, '2015-01-02', '5221101' || LPAD(CAST(:i AS VARCHAR(2)), 2, '0'), :ug, 2, :valor, 0, NULL);
      INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, UG, IE, DEBIT, CREDI, DISCRI)
        VALUES (:seq, '2015-01-02', '6221101' || LPAD(CAST(:i AS VARCHAR(2)), 2, '0'), :ug, 2, 0, :valor, NULL);
      i = i + 1;
    END
  END

  mes = 1;
  WHILE (mes <= 12) DO
  BEGIN
    inicio = DATEADD(mes - 1 MONTH TO DATE '2015-01-01');
    dias = EXTRACT(DAY FROM DATEADD(-1 DAY TO DATEADD(1 MONTH TO inicio)));
    SELECT NOME FROM DEMO_MES WHERE N = :mes INTO :nome_mes;
    FOR SELECT EMPRESA, DECODE(EMPRESA, 1, 300, 2, 50, 3, 150, 70) FROM TABEMPRESA ORDER BY EMPRESA
        INTO :ug, :qtd_mes DO
    BEGIN
      SELECT SUM(PESO) FROM DEMO_MODELO WHERE POSITION(CAST(:ug AS VARCHAR(1)) IN EMPRESAS) > 0 INTO :total;
      k = 0;
      WHILE (k < qtd_mes) DO
      BEGIN
        seq = seq + 1;
        seed = MOD(seed * 1103515245 + 12345, 2147483648);
        r = MOD(seed / 65536, total);
        acum = 0;
        FOR SELECT IE, CONTA_D, CONTA_C, HIST, PESO, VMIN, VMAX FROM DEMO_MODELO
            WHERE POSITION(CAST(:ug AS VARCHAR(1)) IN EMPRESAS) > 0 ORDER BY ID
            INTO :ie, :conta_d, :conta_c, :hist, :peso, :vmin, :vmax DO
        BEGIN
          acum = acum + peso;
          IF (r < acum) THEN LEAVE;
        END
        seed = MOD(seed * 1103515245 + 12345, 2147483648);
        dia = DATEADD(MOD(seed / 65536, dias) DAY TO inicio);
        seed = MOD(seed * 1103515245 + 12345, 2147483648);
        valor = vmin + MOD(seed / 8, (vmax - vmin) * 100) / 100.00;
        seed = MOD(seed * 1103515245 + 12345, 2147483648);
        SELECT QTD FROM DEMO_QTD WHERE PREFIXO = :conta_d INTO :qtd;
        SELECT BALCO FROM DEMO_CONTA WHERE PREFIXO = :conta_d AND N = 1 + MOD(:seed / 65536, :qtd) INTO :deb;
        seed = MOD(seed * 1103515245 + 12345, 2147483648);
        SELECT QTD FROM DEMO_QTD WHERE PREFIXO = :conta_c INTO :qtd;
        SELECT BALCO FROM DEMO_CONTA WHERE PREFIXO = :conta_c AND N = 1 + MOD(:seed / 65536, :qtd) INTO :cre;
        seed = MOD(seed * 1103515245 + 12345, 2147483648);
        SELECT NOME FROM DEMO_FORNECEDOR WHERE N = MOD(:seed / 65536, 12) INTO :fornecedor;
        hist = REPLACE(REPLACE(REPLACE(hist, '%N', CAST(seq AS VARCHAR(10))), '%F', fornecedor), '%M', nome_mes);
        INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, UG, IE, DEBIT, CREDI, DISCRI)
          VALUES (:seq, :dia, :deb, :ug, :ie, :valor, 0, :hist);
        INSERT INTO CONDIA_TCE (SEQUENCIA, DATAE, BALCO, UG, IE, DEBIT, CREDI, DISCRI)
          VALUES (:seq, :dia, :cre, :ug, :ie, 0, :valor, :hist);
        k = k + 1;
      END
    END
    mes = mes + 1;
  END
END^
SET TERM ; ^
COMMIT;

-- ---------------------------------------------------------------------------------------------
-- Monthly balances: for every entity and analytic account with movement in the year, twelve
-- rows. Balance sheet accounts (classes 1 and 2) open the year with a balance of their nature;
-- the others start at zero. A balance above zero is a debit balance.
CREATE TABLE DEMO_MOV (UG INTEGER, BALCO VARCHAR(9), MES SMALLINT, DEBIT NUMERIC(18,2), CREDI NUMERIC(18,2));
COMMIT;
INSERT INTO DEMO_MOV
  SELECT UG, BALCO, EXTRACT(MONTH FROM DATAE), SUM(DEBIT), SUM(CREDI)
  FROM CONDIA_TCE GROUP BY UG, BALCO, EXTRACT(MONTH FROM DATAE);
COMMIT;
CREATE INDEX DEMO_MOV_IX ON DEMO_MOV (UG, BALCO, MES);
COMMIT;

SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE ug INTEGER;
  DECLARE balco VARCHAR(9);
  DECLARE d_c CHAR(1);
  DECLARE mes SMALLINT;
  DECLARE saldo NUMERIC(18,2);
  DECLARE deb NUMERIC(18,2);
  DECLARE cre NUMERIC(18,2);
BEGIN
  FOR SELECT DISTINCT M.UG, M.BALCO, C.D_C FROM DEMO_MOV M JOIN CONPLA_TCE C ON C.BALCO = M.BALCO
      ORDER BY M.UG, M.BALCO INTO :ug, :balco, :d_c DO
  BEGIN
    saldo = 0;
    IF (balco STARTING WITH '1' OR balco STARTING WITH '2') THEN
    BEGIN
      saldo = MOD(CAST(SUBSTRING(balco FROM 4 FOR 6) AS INTEGER) * 7919 + ug * 104729, 900000) + 1000.25 * ug;
      IF (d_c = 'C') THEN saldo = -saldo;
    END
    mes = 1;
    WHILE (mes <= 12) DO
    BEGIN
      deb = 0;
      cre = 0;
      SELECT COALESCE(DEBIT, 0), COALESCE(CREDI, 0) FROM DEMO_MOV
        WHERE UG = :ug AND BALCO = :balco AND MES = :mes INTO :deb, :cre;
      INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL)
        VALUES (:mes, :ug, :balco, :saldo, :deb, :cre, :saldo + :deb - :cre);
      saldo = saldo + deb - cre;
      mes = mes + 1;
    END
  END
END^
SET TERM ; ^
COMMIT;

DROP TABLE DEMO_MOV;
DROP TABLE DEMO_CONTA;
DROP TABLE DEMO_QTD;
DROP TABLE DEMO_MODELO;
DROP TABLE DEMO_FORNECEDOR;
DROP TABLE DEMO_MES;
DROP TABLE DEMO_RAMO;
DROP TABLE DEMO_FONTE;
DROP EXCEPTION DEMO_SEM_CONTA;
COMMIT;
