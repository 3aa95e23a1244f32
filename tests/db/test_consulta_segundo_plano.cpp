// A dataset opened on a worker thread while the calling thread keeps handling its events: the same
// rows and the same errors as the plain open, an end request of the program that cancels the
// running query, and a run that stops at the next row once the program is asked to end. Also the
// fields a loop takes once and reads on every row.
#include "platform/db/BackgroundQueryWait.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlConnection.h"
#include "platform/rtl/EndSignal.h"
#include "platform/rtl/Exceptions.h"
#include "support/JanelaGeracaoTeste.h"
#include "support/QtPrinting.h"
#include "support/SuiteFixture.h"

#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <typeinfo>

using platform::db::BackgroundQueryWait;
using platform::db::ClientDataSet;
using platform::db::SqlConnection;
using testing_support::SuiteFixture;

namespace {

// Clears the end request whatever a test leaves behind.
struct SemPedidoDeFim {
    SemPedidoDeFim() { platform::raiseEndSignal(0); }
    ~SemPedidoDeFim() { platform::raiseEndSignal(0); }
};

class ConsultaEmSegundoPlano : public ::testing::Test {
protected:
    ConsultaEmSegundoPlano() { testing_support::configureSuiteConnection(conexao, suite.databasePath()); }
    ~ConsultaEmSegundoPlano() override { conexao.close(); }

    // What an open gives: every row's first two columns as text, or the error's type and text.
    QString resultado(const QString& sql, bool emSegundoPlano)
    {
        ClientDataSet dados(&conexao);
        dados.commandText = sql;
        try {
            if (emSegundoPlano) {
                BackgroundQueryWait espera;
                dados.open(espera);
            } else {
                dados.open();
            }
        } catch (const std::exception& erro) {
            return QString::fromLatin1(typeid(erro).name()) + QStringLiteral(": ") +
                   platform::exceptionMessage(erro);
        }
        QString linhas;
        for (dados.first(); !dados.eof(); dados.next())
            linhas += dados.fieldByName(QStringLiteral("A")).asString() + QLatin1Char('|') +
                      dados.fieldByName(QStringLiteral("B")).asString() + QLatin1Char('\n');
        return linhas;
    }

    SemPedidoDeFim semPedido;
    SuiteFixture suite;
    SqlConnection conexao;
};

TEST_F(ConsultaEmSegundoPlano, TrazAsMesmasLinhasEOsMesmosErrosQueAAberturaSimples)
{
    const struct {
        const char* sql;
        bool erro;
    } casos[] = {
        // Rows of several kinds, more than one fetch buffer.
        {"SELECT T.RDB$TYPE_NAME AS A, T.RDB$TYPE * 1.5 AS B FROM RDB$TYPES T ORDER BY 1, 2", false},
        // No rows.
        {"SELECT RDB$TYPE AS A, RDB$TYPE_NAME AS B FROM RDB$TYPES WHERE 1 = 0", false},
        // Refused when prepared.
        {"SELECT A, B FROM TABELA_QUE_NAO_EXISTE", true},
        // Refused while the rows arrive, after some of them.
        {"SELECT RDB$TYPE AS A, CAST(IIF(RDB$TYPE > 5, 'x', '1') AS INTEGER) AS B FROM RDB$TYPES ORDER BY 1",
         true},
        // No cursor.
        {"EXECUTE BLOCK AS BEGIN END", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sql);
        const QString simples = resultado(QString::fromLatin1(caso.sql), false);
        EXPECT_EQ(simples.contains(QLatin1String("EDatabaseError")), caso.erro) << simples.toStdString();
        EXPECT_EQ(resultado(QString::fromLatin1(caso.sql), true), simples);
    }
}

TEST_F(ConsultaEmSegundoPlano, AJanelaSegueAtendendoEUmPedidoDeFimCancelaAConsulta)
{
    // A count over four copies of a 254-row table would take minutes.
    ClientDataSet longa(&conexao);
    longa.commandText =
        QStringLiteral("SELECT COUNT(*) AS N FROM RDB$TYPES A, RDB$TYPES B, RDB$TYPES C, RDB$TYPES D");
    int tiques = 0;
    QTimer tique;
    QObject::connect(&tique, &QTimer::timeout, [&] {
        if (++tiques == 5)
            platform::raiseEndSignal(SIGTERM);
    });
    tique.start(20);
    // When the cancel does not reach the query, fail now instead of after minutes.
    QTimer::singleShot(60000, &tique, [] {
        std::fprintf(stderr, "the end request did not stop the query\n");
        std::_Exit(1);
    });

    BackgroundQueryWait espera;
    EXPECT_THROW(longa.open(espera), platform::EAbort);
    EXPECT_GE(tiques, 5); // the timer ran while the query did
    EXPECT_FALSE(longa.active());

    // The connection is left as it was: the next query runs.
    platform::raiseEndSignal(0);
    EXPECT_EQ(resultado(QStringLiteral("SELECT 1 AS A, 2 AS B FROM RDB$DATABASE"), true),
              QStringLiteral("1|2\n"));
}

TEST_F(ConsultaEmSegundoPlano, UmPedidoDeFimAntesDoFimDaConsultaTambemAcabaEmEAbort)
{
    platform::raiseEndSignal(SIGINT);
    ClientDataSet dados(&conexao);
    dados.commandText = QStringLiteral("SELECT 1 AS A FROM RDB$DATABASE");
    BackgroundQueryWait espera;
    EXPECT_THROW(dados.open(espera), platform::EAbort);
    EXPECT_FALSE(dados.active());
}

TEST_F(ConsultaEmSegundoPlano, UmCampoTomadoUmaVezLeALinhaAtualEmCadaLeitura)
{
    ClientDataSet dados(&conexao);
    dados.commandText = QStringLiteral("SELECT RDB$TYPE_NAME AS NOME, RDB$TYPE AS TIPO FROM RDB$TYPES "
                                       "WHERE RDB$FIELD_NAME = 'RDB$FIELD_TYPE' ORDER BY 2");
    BackgroundQueryWait espera;
    dados.open(espera);
    ASSERT_GT(dados.recordCount(), 3);
    const platform::db::Field nome = dados.fieldByName(QStringLiteral("nome"));
    QStringList tomadoUmaVez, porLinha;
    for (dados.first(); !dados.eof(); dados.next()) {
        tomadoUmaVez << nome.asString();
        porLinha << dados.fieldByName(QStringLiteral("NOME")).asString();
    }
    EXPECT_EQ(tomadoUmaVez, porLinha);
    EXPECT_EQ(tomadoUmaVez.size(), dados.recordCount());
    EXPECT_EQ(tomadoUmaVez.removeDuplicates(), 0);

    // The single-field index finds every key on its row.
    dados.setIndexFieldNames(QStringLiteral("NOME"));
    for (const QString& chave : porLinha) {
        SCOPED_TRACE(chave.toStdString());
        ASSERT_TRUE(dados.findKey({chave}));
        EXPECT_EQ(nome.asString(), chave);
    }
    EXPECT_FALSE(dados.findKey({QStringLiteral("NAO EXISTE")}));
}

TEST_F(ConsultaEmSegundoPlano, OIndiceDeUmCampoDeTextoAchaAPrimeiraLinhaDeCadaTexto)
{
    const QStringList chaves = {
        QStringLiteral("B?"), QStringLiteral("BŁ"),   QStringLiteral("AÇÃO"), QString(),
        QStringLiteral("X"),  QStringLiteral("X   "), QStringLiteral("B?  "), QStringLiteral("ação"),
        QStringLiteral("€")};
    for (const char* tipo : {"CHAR(4)", "VARCHAR(4)"}) {
        SCOPED_TRACE(tipo);
        const QString t = QString::fromLatin1(tipo);
        QString sql;
        for (const char* valor : {"'B?'", "'AÇÃO'", "NULL", "'X'", "'AÇÃO'", "'€'", "''"}) {
            if (!sql.isEmpty())
                sql += QStringLiteral(" UNION ALL ");
            sql += QStringLiteral("SELECT CAST(%1 AS %2) AS K FROM RDB$DATABASE")
                       .arg(QString::fromUtf8(valor), t);
        }
        ClientDataSet dados(&conexao);
        dados.commandText = sql;
        dados.open();
        ASSERT_EQ(dados.recordCount(), 7);
        dados.setIndexFieldNames(QStringLiteral("K"));
        for (const QString& chave : chaves) {
            SCOPED_TRACE(chave.toStdString());
            // The first row whose text is the key, row by row.
            int esperada = 0;
            for (dados.first(); !dados.eof() && esperada == 0; dados.next())
                if (dados.fieldByName(QStringLiteral("K")).asString() == chave)
                    esperada = dados.recNo();
            dados.first();
            EXPECT_EQ(dados.findKey({chave}), esperada != 0);
            EXPECT_EQ(dados.recNo(), esperada != 0 ? esperada : 1);
        }
    }
}

// A run whose program is asked to end while the auxiliary journal's rows are written.
TEST(GeracaoComPedidoDeFim, ParaNaLinhaSeguinteComEAbort)
{
    SemPedidoDeFim semPedido;
    testing_support::GeracaoTeste teste;
    teste.janela.aoAvancarParte = [](geracao::JanelaSemTela& janela) {
        if (janela.linhasStatus.size() == 2 && janela.gaugeParte.progresso == 2)
            platform::raiseEndSignal(SIGTERM);
    };
    teste.gerar(2, QString());

    EXPECT_EQ(teste.erro, QStringLiteral("Operation aborted"));
    ASSERT_EQ(teste.janela.linhasStatus.size(), 2);
    EXPECT_EQ(teste.janela.linhasStatus[1].imagem, 2); // the journal's row never got its final state
    // The file being written is gone under both names, the finished one stays, no later file was begun.
    EXPECT_FALSE(teste.existe(QStringLiteral("ARQ_4.1.1__LANC_DIARIO_AUXILIAR.txt")));
    EXPECT_FALSE(teste.existe(QStringLiteral("ARQ_4.1.1__LANC_DIARIO_AUXILIAR.txt.parcial")));
    EXPECT_TRUE(teste.existe(QStringLiteral("ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt")));
    EXPECT_FALSE(teste.existe(QStringLiteral("ARQ_4.1.1__LANC_DIARIO_GERAL.txt")));
    EXPECT_TRUE(teste.janela.gerarHabilitado); // the clean-up ran
}

} // namespace
