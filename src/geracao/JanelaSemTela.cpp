/*
 * Records, without widgets, what a generation run shows, and sets the month choice as the month
 * box would: the month text and the two quoted period literals the queries take. Gauges keep their
 * progress in range, and the hooks let a test act as rows advance or messages pass.
 */
#include "geracao/JanelaSemTela.h"

#include <QDate>
#include <algorithm>

namespace geracao {

namespace {
const char* const kMeses[12] = {"01 - Janeiro",  "02 - Fevereiro", "03 - Março",    "04 - Abril",
                                "05 - Maio",     "06 - Junho",     "07 - Julho",    "08 - Agosto",
                                "09 - Setembro", "10 - Outubro",   "11 - Novembro", "12 - Dezembro"};
}

JanelaSemTela::JanelaSemTela(platform::db::SqlConnection& conexao, platform::db::ClientDataSet& balancete)
    : cdsAux_(&conexao), cdsAux2_(&conexao), balancete_(balancete)
{
}

void JanelaSemTela::escolherMes(int indice, const QString& ano)
{
    mes = indice;
    mesTexto = QString::fromUtf8(kMeses[indice]);
    const QString mm = mesTexto.left(2);
    // For indice 1 and ano "2024": mm is "02" and the last day 29, so sDtIni is "'01.02.2024'" and
    // sDtFim "'29.02.2024'"; indice must lie in 0 to 11 to index the table.
    const int ultimoDia = QDate(ano.toInt(), indice + 1, 1).daysInMonth();
    sDtIni = QStringLiteral("'01.") + mm + QLatin1Char('.') + ano + QLatin1Char('\'');
    sDtFim = QLatin1Char('\'') + QString::number(ultimoDia) + QLatin1Char('.') + mm + QLatin1Char('.') + ano +
             QLatin1Char('\'');
}

int JanelaSemTela::adicionarLinhaStatus(const QString& nomeArquivo)
{
    linhasStatus.append(LinhaStatus{nomeArquivo, -1, {}});
    return int(linhasStatus.size()) - 1;
}

void JanelaSemTela::definirGaugeParte(int maximo, int progresso)
{
    gaugeParte.maximo = maximo;
    // Progress stays within 0..maximo; a negative maximo holds it at 0.
    gaugeParte.progresso = std::clamp(progresso, 0, std::max(maximo, 0));
}

void JanelaSemTela::avancarGaugeParte()
{
    if (gaugeParte.progresso < gaugeParte.maximo)
        ++gaugeParte.progresso;
    // The hook runs even when the gauge is already full.
    if (aoAvancarParte)
        aoAvancarParte(*this);
}

void JanelaSemTela::definirGaugeTodos(int maximo, int progresso)
{
    gaugeTodos.maximo = maximo;
    gaugeTodos.progresso = std::clamp(progresso, 0, std::max(maximo, 0));
}

void JanelaSemTela::avancarGaugeTodos()
{
    if (gaugeTodos.progresso < gaugeTodos.maximo)
        ++gaugeTodos.progresso;
}

void JanelaSemTela::definirStatus(const QString& texto)
{
    status = texto;
    statusMostrados << texto;
}

void JanelaSemTela::processarMensagens()
{
    if (aoProcessarMensagens)
        aoProcessarMensagens(*this);
}

} // namespace geracao
