#pragma once

#include "geracao/JanelaSemTela.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlConnection.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/MessageBox.h"
#include "support/SuiteFixture.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace testing_support {

// The process's format settings as the main window leaves them ("dd/mm/yyyy"), with the given
// separators, for as long as the object lives.
class FormatoBrasileiro {
public:
    explicit FormatoBrasileiro(QChar separadorDecimal = QLatin1Char(','),
                               QChar separadorData = QLatin1Char('/'));
    ~FormatoBrasileiro();
    FormatoBrasileiro(const FormatoBrasileiro&) = delete;
    FormatoBrasileiro& operator=(const FormatoBrasileiro&) = delete;

private:
    platform::FormatSettings anterior_;
};

// A suite installation holding a fiscal year, a connection to it and a generation window without
// widgets, writing into a fresh output folder.
class GeracaoTeste {
public:
    // The small fiscal year 2015 of tests/fixtures/fiscal_small.sql, plus further statements.
    static SuiteOptions anoPequeno(const QString& extraSql = QString());

    explicit GeracaoTeste(const SuiteOptions& opcoes = anoPequeno());
    ~GeracaoTeste();

    SuiteFixture suite;
    platform::db::SqlConnection conexao;
    platform::db::ClientDataSet balancete;
    geracao::JanelaSemTela janela;

    // The output folder, ending with "/", already in the folder box.
    QString pastaSaida() const { return pastaSaida_; }

    // One run with the month and entity given; message boxes are recorded and answered. An
    // exception of the run is caught and its message kept.
    void gerar(int indiceMes, const QString& empresa);
    // A run with whatever the window holds.
    void gerar();

    QList<platform::MessageBoxRecord> caixas;
    QString erro; // the message of the exception that ended the run, empty when none

    bool existe(const QString& nome) const;
    QByteArray ler(const QString& nome) const;

private:
    FormatoBrasileiro formato_;
    QString pastaSaida_;
};

// The names of the seven files of a run with an empty entity box, in the order they are written.
inline const QString kCentroCusto = QStringLiteral("ARQ_4.9.3__CENTRO_CUSTO_DESPESA.txt");
inline const QString kLancAuxiliar = QStringLiteral("ARQ_4.1.1__LANC_DIARIO_AUXILIAR.txt");
inline const QString kLancGeral = QStringLiteral("ARQ_4.1.1__LANC_DIARIO_GERAL.txt");
inline const QString kSaldoGeral = QStringLiteral("ARQ_4.1.2__SALDO_MESAL_DIARIO_GERAL.txt");
inline const QString kSaldoAuxiliar = QStringLiteral("ARQ_4.1.2__SALDO_MESAL_DIARIO_AUXILIAR.txt");
inline const QString kPlanoGeral = QStringLiteral("ARQ_4.9.2__PLANO_DIARIO_GERAL.txt");
inline const QString kPlanoAuxiliar = QStringLiteral("ARQ_4.9.2__PLANO_DIARIO_AUXILIAR.txt");

// The fixture changes that make the small year free of data problems.
inline const QString kSemProblemas =
    QStringLiteral("UPDATE TABEMPRESA SET NOME = 'Fundo Municipal de Saúde' WHERE EMPRESA = 3;\n"
                   "UPDATE CONPLA_TCE SET TITCO = 'Ajustes' WHERE BALCO = '621200000';\n");

// The state picture of each status row, as text.
QStringList imagens(const GeracaoTeste& teste);
// Everything in the folder but "." and "..", by name.
QStringList arquivosNaPasta(const QString& pasta);

// The expected file of tests/fixtures/expected/<pasta>/<nome>.
QByteArray arquivoEsperado(const QString& pasta, const QString& nome);

} // namespace testing_support
