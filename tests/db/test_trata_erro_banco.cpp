// How refused database updates are explained to the user: one box per recognised kind of error,
// the generic box for everything else, and the lock check that reads who locked the database.
#include "hostdb/TrataErros.h"
#include "hostdb/uDataModulo.h"
#include "platform/ui/Application.h"
#include "support/MessageBoxRecorder.h"
#include "support/QtPrinting.h"
#include "support/SuiteFixture.h"

#include <QObject>
#include <gtest/gtest.h>

using platform::MessageBoxRecord;
using testing_support::MessageBoxRecorder;
using testing_support::SuiteFixture;
using testing_support::SuiteOptions;

namespace {

// Caption "Atenção" and flags 48 go with this text. The refused message follows it unchanged after
// "Descrição do problema: \r".
const QString textoDeadlock = QStringLiteral(
    "Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o problema entre em "
    "contato "
    "com seu representante ou suporte técnico, informando o problema abaixo.\r\rDescrição do problema: \r");
// The expected box appends "\n" and the message from the constraint name valor_menor_anulado up to
// its closing quote, in the original case.
const QString textoAnulacao = QStringLiteral(
    "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir uma "
    "anulação! \rA Operação será cancelada.\r\r Checagem:");
const QString textoChaveEstrangeira =
    QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar "
                   "ou excluir...\rA "
                   "Operação será cancelada.\r\r Erro de chave estrangeira:");
const QString textoChavePrimaria = QStringLiteral(
    "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r");
const QString textoObrigatorio =
    QStringLiteral("Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor");
const QString textoColuna =
    QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização "
                   "do TABDEF...\r\rPode "
                   "ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não Encontrado:");
const QString textoGenerico = QStringLiteral("Ocorreram Problemas...\r");

// One expected message box. It is compared field by field with the MessageBoxRecord the recorder
// captured.
struct Caixa {
    QString caption;
    int flags;
    QString text;
};

// Every box except the deadlock one uses caption "Erro" with flags 16.
Caixa erro(const QString& texto)
{
    return {QStringLiteral("Erro"), 16, texto};
}

// ASSERT_EQ only returns from this helper on a count mismatch. The caller goes on, and no pair is
// compared. SCOPED_TRACE tags each failure with the box index.
void esperarCaixas(const QList<MessageBoxRecord>& recebidas, const QList<Caixa>& esperadas)
{
    ASSERT_EQ(recebidas.size(), esperadas.size());
    for (qsizetype i = 0; i < esperadas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recebidas[i].caption, esperadas[i].caption);
        EXPECT_EQ(recebidas[i].flags, esperadas[i].flags);
        EXPECT_EQ(recebidas[i].text, esperadas[i].text);
    }
}

// nome labels the SCOPED_TRACE, mensagem is handed to TRATA_ERRO_BANCO, and caixas lists the
// expected boxes in the order they must appear.
struct Caso {
    const char* nome;
    QString mensagem;
    QList<Caixa> caixas;
};

// Messages that need no database: every rule but the lock check.
QList<Caso> casosSemBanco()
{
    // With quotes, the foreign-key box shows "\n" plus the text from "FK_" through the next quote.
    // Without a closing quote it runs to the end, e.g. "FK_CONDIA_CONPLA on table X". Lower case
    // "fk_" counts too, and the text keeps its case.
    const QString fkComAspas =
        QStringLiteral("violation of FOREIGN KEY constraint \"FK_CONDIA_CONPLA\" on table \"CONDIA_TCE\"");
    const QString fkSemAspas =
        QStringLiteral("violation of FOREIGN KEY constraint FK_CONDIA_CONPLA on table X");
    const QString fkMinusculo = QStringLiteral("restrição fk_condia_conpla\" violada");
    const QString fkNoFim = QStringLiteral("restrição fk_");
    const QString anulacao = QStringLiteral(
        "Operation violates CHECK constraint \"valor_menor_anulado\" on view or table \"EMPENHO\"");
    // This message holds both the unique-index and the PK_ wording yet expects one primary-key
    // box. That box appends the whole message upper-cased with no separator.
    const QString unicoEPk = QStringLiteral(
        "violation of PRIMARY or UNIQUE KEY constraint \"PK_CONPLA\" on table \"CONPLA\"\nattempt to store "
        "duplicate value (visible to active transactions) in unique index \"PK_CONPLA\"");
    const QString soUnico = QStringLiteral("attempt to store duplicate value in unique index \"rdb$5\"");
    const QString soPk = QStringLiteral("violation of constraint \"pk_conpla\"");
    // "FK_" and "pk_" together give the foreign-key box first, then the primary-key box.
    const QString fkEPk = QStringLiteral("FK_CONDIA\" and pk_condia\" both refused");
    // The mandatory-field box never appends the database message.
    const QString obrigatorio = QStringLiteral("Field VALOR must have a value");
    const QString coluna = QStringLiteral("Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nVALORX");
    // None of the recognised words appears, so the generic text is followed by the original
    // message.
    const QString nada = QStringLiteral("arithmetic exception, numeric overflow, or string truncation");
    // The upper-case form is among the no-database cases and expects only the generic box.
    const QString catastroficaMaiuscula = QStringLiteral("FALHA CATASTRÓFICA");
    // A deadlock does not stop the later rules: its box is followed by the foreign-key box.
    const QString deadlockEFk = QStringLiteral("Deadlock while removing \"FK_X\"");

    return {
        {"DeadlockEmMaiusculas",
         QStringLiteral("DEADLOCK"),
         {{QStringLiteral("Atenção"), 48, textoDeadlock + QStringLiteral("DEADLOCK")}}},
        {"DeadlockEmMinusculas",
         QStringLiteral("lock conflict on no wait transaction\ndeadlock"),
         {{QStringLiteral("Atenção"), 48,
           textoDeadlock + QStringLiteral("lock conflict on no wait transaction\ndeadlock")}}},
        {"DeadlockMisturado",
         QStringLiteral("DeadLock"),
         {{QStringLiteral("Atenção"), 48, textoDeadlock + QStringLiteral("DeadLock")}}},
        {"AnulacaoExtraiOriginal",
         anulacao,
         {erro(textoAnulacao + QStringLiteral("\nvalor_menor_anulado\""))}},
        {"ChaveEstrangeiraComAspas",
         fkComAspas,
         {erro(textoChaveEstrangeira + QStringLiteral("\nFK_CONDIA_CONPLA\""))}},
        {"ChaveEstrangeiraSemAspas",
         fkSemAspas,
         {erro(textoChaveEstrangeira + QStringLiteral("\nFK_CONDIA_CONPLA on table X"))}},
        {"ChaveEstrangeiraMinuscula",
         fkMinusculo,
         {erro(textoChaveEstrangeira + QStringLiteral("\nfk_condia_conpla\""))}},
        {"ChaveEstrangeiraNoFim", fkNoFim, {erro(textoChaveEstrangeira + QStringLiteral("\nfk_"))}},
        {"IndiceUnicoEChavePrimariaUmaCaixa", unicoEPk, {erro(textoChavePrimaria + unicoEPk.toUpper())}},
        {"SoIndiceUnico",
         soUnico,
         {erro(textoChavePrimaria +
               QStringLiteral("ATTEMPT TO STORE DUPLICATE VALUE IN UNIQUE INDEX \"RDB$5\""))}},
        {"SoChavePrimaria",
         soPk,
         {erro(textoChavePrimaria + QStringLiteral("VIOLATION OF CONSTRAINT \"PK_CONPLA\""))}},
        {"EstrangeiraEPrimaria",
         fkEPk,
         {erro(textoChaveEstrangeira + QStringLiteral("\nFK_CONDIA\"")),
          erro(textoChavePrimaria + QStringLiteral("FK_CONDIA\" AND PK_CONDIA\" BOTH REFUSED"))}},
        {"ObrigatorioSemMensagem", obrigatorio, {erro(textoObrigatorio)}},
        {"ColunaDesconhecida",
         coluna,
         {erro(textoColuna +
               QStringLiteral("DYNAMIC SQL ERROR\nSQL ERROR CODE = -206\nCOLUMN UNKNOWN\nVALORX"))}},
        {"NenhumaPalavra", nada, {erro(textoGenerico + nada)}},
        {"CatastroficaComOMaiusculo", catastroficaMaiuscula, {erro(textoGenerico + catastroficaMaiuscula)}},
        {"DeadlockEChaveEstrangeira",
         deadlockEFk,
         {{QStringLiteral("Atenção"), 48, textoDeadlock + deadlockEFk},
          erro(textoChaveEstrangeira + QStringLiteral("\nFK_X\""))}},
    };
}

// Counts the window messages handled before each box: a message is posted before the routine
// runs and again after every box, and each box looks whether the last one has been handled.
class MensagensPendentes {
public:
    // The recorder keeps a callback that captures this, so the object must outlive every box shown
    // while the recorder is active. The first message is posted here, before the routine under
    // test runs.
    explicit MensagensPendentes(MessageBoxRecorder& caixas)
    {
        postar();
        caixas.onEachBox([this](const MessageBoxRecord&) {
            // Records whether the message posted before this box was already handled, then posts a
            // fresh one for the next box.
            processadasAntesDasCaixas.append(processada_);
            postar();
        });
    }
    QList<bool> processadasAntesDasCaixas;

private:
    // Clears the flag, then queues a lambda on contexto_. The flag turns true only once the event
    // loop delivers that queued call. An unpumped queue therefore leaves false in the list.
    void postar()
    {
        processada_ = false;
        QMetaObject::invokeMethod(
            &contexto_, [this] { processada_ = true; }, Qt::QueuedConnection);
    }
    bool processada_ = false;
    QObject contexto_; // drops the last posted message with this object
};

} // namespace

// Each case gets a new recorder so that boxes do not carry over between cases. Every case, the
// generic one included, must return true.
TEST(TrataErroBanco, CadaRegraMostraSuasCaixasNaOrdemEDevolveVerdadeiro)
{
    for (const Caso& caso : casosSemBanco()) {
        SCOPED_TRACE(caso.nome);
        MessageBoxRecorder caixas;
        EXPECT_TRUE(TRATA_ERRO_BANCO(caso.mensagem));
        esperarCaixas(caixas.boxes(), caso.caixas);
    }
}

TEST(TrataErroBanco, ProcessaMensagensPendentesAntesDeCadaCaixa)
{
    MessageBoxRecorder caixas;
    MensagensPendentes pendentes(caixas);
    // This message matches the deadlock, foreign-key, primary-key, anulação, unknown-column and
    // mandatory-field rules. That gives six boxes, and the queue must have been pumped before each
    // of them.
    TRATA_ERRO_BANCO(QStringLiteral("deadlock on \"FK_A\" with pk_a, valor_menor_anulado, column unknown, "
                                    "must have a value"));
    EXPECT_EQ(pendentes.processadasAntesDasCaixas, QList<bool>({true, true, true, true, true, true}));
}

TEST(TrataErroBanco, DeadlockPedeOFimDoPrograma)
{
    MessageBoxRecorder caixas;
    TRATA_ERRO_BANCO(QStringLiteral("update conflicts with concurrent update\ndeadlock"));
    // Only the application's terminated flag is checked. The recorder keeps the deadlock box from
    // being shown.
    EXPECT_TRUE(platform::Application::instance()->terminated());
}

TEST(TrataErroBanco, OEventoDeReconciliacaoEntregaAMensagem)
{
    MessageBoxRecorder caixas;
    Tdm modulo;
    // Tdm's reconcile-error handler passes its message to the same treatment, so a mandatory-field
    // text gives the single mandatory box.
    modulo.cdsBalanceteReconcileError(QStringLiteral("Field X must have a value"));
    esperarCaixas(caixas.boxes(), {erro(textoObrigatorio)});
}

// ---- The lock check reads CADCLI of the fiscal year's database over a connection of its own.

namespace {

// The two messages that start the lock check. The test at the end of the loop list shows that a
// message merely containing one of them starts it as well.
const QString bloqueado = QStringLiteral("Operação não permitida, banco de dados bloqueado!");
const QString catastrofica = QStringLiteral("Falha catastrófica");

// nome and motivo stand for BLOQNOME and BLOQMSG. The refused message follows "Erro:" unchanged.
QString caixaDeBloqueio(const QString& nome, const QString& motivo, const QString& mensagem)
{
    return QStringLiteral(
               "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA "
               "Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ") +
           nome + QStringLiteral("\rMensagem do usuário: ") + motivo + QStringLiteral("\r\rErro:") + mensagem;
}

// valores fills BLOQBANCO, BLOQNOME and BLOQMSG in that order. The COMMIT ends the script's
// transaction before the check reads CADCLI over its own connection.
SuiteOptions comCliente(const QString& valores)
{
    SuiteOptions opcoes;
    opcoes.extraSql =
        QStringLiteral("INSERT INTO CADCLI (CLNT1, EST, MEXER, PLANO_PADRAO, BLOQBANCO, BLOQNOME, "
                       "BLOQMSG) VALUES ('PREFEITURA', 'SP', '2015', 'N', ") +
        valores + QStringLiteral(");\nCOMMIT;\n");
    return opcoes;
}

} // namespace

TEST(TrataErroBancoBloqueio, BancoBloqueadoMostraQuemBloqueouEPorque)
{
    SuiteFixture suite(comCliente(QStringLiteral("'S', 'MARIA', 'Fechamento do mês'")));
    // The exact text, the catastrophe text and the catastrophe text inside other words each give
    // one lock box with the message as received.
    for (const QString& mensagem : {bloqueado, catastrofica, QStringLiteral("erro: ") + catastrofica + "!"}) {
        SCOPED_TRACE(mensagem.toStdString());
        MessageBoxRecorder caixas;
        EXPECT_TRUE(TRATA_ERRO_BANCO(mensagem));
        esperarCaixas(caixas.boxes(), {erro(caixaDeBloqueio(QStringLiteral("MARIA"),
                                                            QStringLiteral("Fechamento do mês"), mensagem))});
    }
}

TEST(TrataErroBancoBloqueio, BloqueioQueNaoEhSMaiusculoMostraSoAMensagem)
{
    // Lower-case 's', NULL and 'N' all count as not locked. The box then holds the bare message,
    // without the generic prefix.
    for (const QString& valores : {QStringLiteral("'s', 'MARIA', 'x'"), QStringLiteral("NULL, NULL, NULL"),
                                   QStringLiteral("'N', 'MARIA', 'x'")}) {
        SCOPED_TRACE(valores.toStdString());
        SuiteFixture suite(comCliente(valores));
        MessageBoxRecorder caixas;
        TRATA_ERRO_BANCO(bloqueado);
        esperarCaixas(caixas.boxes(), {erro(bloqueado)});
    }
}

TEST(TrataErroBancoBloqueio, BloqueioComNomeEMotivoNulos)
{
    // Null name and reason appear as empty text in the lock box.
    SuiteFixture suite(comCliente(QStringLiteral("'S', NULL, NULL")));
    MessageBoxRecorder caixas;
    TRATA_ERRO_BANCO(bloqueado);
    esperarCaixas(caixas.boxes(), {erro(caixaDeBloqueio(QString(), QString(), bloqueado))});
}

TEST(TrataErroBancoBloqueio, VerificacaoQueFalhaDaLugarACaixaGenerica)
{
    // No Ano in the settings: the check looks for the file "JORB.FDB", which does not exist.
    SuiteFixture suite(comCliente(QStringLiteral("'S', 'MARIA', 'x'")));
    QMap<QString, QString> semAno;
    // An empty Ano makes the check look for a file that is absent, as the comment above says, so
    // the check itself fails.
    semAno.insert(QStringLiteral("Ano"), QString());
    suite.writeJorbIni(semAno);
    {
        MessageBoxRecorder caixas;
        TRATA_ERRO_BANCO(catastrofica);
        esperarCaixas(caixas.boxes(), {erro(textoGenerico + catastrofica)});
    }
    // A box that an earlier rule showed does not spare the generic box after a failed check.
    const QString fkEBloqueio = QStringLiteral("\"FK_A\" ") + bloqueado;
    MessageBoxRecorder caixas;
    TRATA_ERRO_BANCO(fkEBloqueio);
    esperarCaixas(caixas.boxes(), {erro(textoChaveEstrangeira + QStringLiteral("\nFK_A\"")),
                                   erro(textoGenerico + fkEBloqueio)});
}

TEST(TrataErroBancoBloqueio, CadcliSemColunaDeBloqueioDaLugarACaixaGenerica)
{
    SuiteOptions opcoes;
    // Dropping BLOQMSG makes the check's read of CADCLI fail even though BLOQBANCO is 'S', so only
    // the generic box appears.
    opcoes.extraSql = QStringLiteral("ALTER TABLE CADCLI DROP BLOQMSG;\nCOMMIT;\n"
                                     "INSERT INTO CADCLI (EST, BLOQBANCO) VALUES ('SP', 'S');\nCOMMIT;\n");
    SuiteFixture suite(opcoes);
    MessageBoxRecorder caixas;
    TRATA_ERRO_BANCO(bloqueado);
    esperarCaixas(caixas.boxes(), {erro(textoGenerico + bloqueado)});
}

TEST(TrataErroBancoBloqueio, BibliotecaClienteDoArquivoDeConfiguracao)
{
    // This shadows the namespace constant of the same text, so the test builds its own expected
    // lock box with ANA and Backup.
    const QString bloqueado = QStringLiteral("Operação não permitida, banco de dados bloqueado!");
    SuiteOptions opcoes;
    opcoes.extraSql = QStringLiteral("INSERT INTO CADCLI (EST, BLOQBANCO, BLOQNOME, BLOQMSG) "
                                     "VALUES ('SP', 'S', 'ANA', 'Backup');\nCOMMIT;\n");
    SuiteFixture suite(opcoes);
    const QString caixaDeBloqueio =
        QStringLiteral(
            "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA "
            "Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ANA\rMensagem do "
            "usuário: Backup\r\rErro:") +
        bloqueado;

    const struct {
        const char* caso;
        QString dll; // null: absent from the settings file
        QString texto;
    } casos[] = {
        // Without a DLL key the check names the driver library without a folder and the
        // platform's client; both are found.
        {"ausente", QString(), caixaDeBloqueio},
        {"vazia", QStringLiteral(""), caixaDeBloqueio},
        {"nomeada", QStringLiteral("fbclient.dll"), caixaDeBloqueio},
        {"inexistente", QStringLiteral("libcliente_inexistente.so"),
         QStringLiteral("Ocorreram Problemas...\r") + bloqueado},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // A null dll removes the key, while an empty one writes it empty. Both, like a named
        // client, reach the lock box. Only a library that cannot be loaded falls back to the
        // generic box.
        suite.writeJorbIniKey(QStringLiteral("DLL"), caso.dll);
        MessageBoxRecorder caixas;
        // Whichever way the check ends, the routine returns true and shows exactly one "Erro" box.
        EXPECT_TRUE(TRATA_ERRO_BANCO(bloqueado));
        ASSERT_EQ(caixas.boxes().size(), 1);
        EXPECT_EQ(caixas.boxes()[0].caption, QStringLiteral("Erro"));
        EXPECT_EQ(caixas.boxes()[0].flags, 16);
        EXPECT_EQ(caixas.boxes()[0].text, caso.texto);
    }
}
