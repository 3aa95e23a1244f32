#pragma once

#include "geracao/ContextoArquivo.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QString>

namespace geracao {

// Section 4.1.1, the journal entries of the chosen month: one record of 284 characters per
// non-zero debit or credit total of a journal group, for the auxiliary and the general journal.

// The head piece of each file's query (404 and 403 characters).
extern const QString CABECA_LANCAMENTOS_AUXILIAR;
extern const QString CABECA_LANCAMENTOS_GERAL;

// The query of one file: its head piece, then the debit totals and the credit totals of the
// month's journal groups as the two halves of a union, both restricted alike, by date and account.
QString CONSULTA_LANCAMENTOS(bool auxiliar, const QString& filtroEmpresa, const QString& sDtIni,
                             const QString& sDtFim);

struct LinhaLancamento {
    bool auxiliar = false;
    QDate data;
    QString conta;  // CODIGO_CONTA as read
    QString centro; // CODIGO_CENTRO_CUSTO as read
    platform::Currency valor;
    QString indicador; // "D" or "C", carrying the sign of the total
    QString arquivamento;
    QString lancamento;
    QString historico; // cleaned, or the fallback of its entry type
};
extern const Campo<LinhaLancamento> LAYOUT_LANCAMENTOS[9];

// The history of a record: HISTORICO cleaned; when nothing is left, "ABERTURA ORÇAMENTÁRIO" for
// entry type "2", "LANÇAMENTO DE ROTINA" for "4", otherwise empty.
QString historicoLancamento(const QString& historico, const QString& ie);

// The indicator of a total: the query's letter for a total of 0 or more, the other one for a
// negative total.
QString indicadorLancamento(const QString& letra, platform::Currency valor);

// Writes one journal file from `cdsAux`; SemLinhas when the month has no journal lines.
ResultadoArquivo GERA_LANCAMENTOS(ContextoArquivo& contexto, bool auxiliar, const QString& sDtIni,
                                  const QString& sDtFim);

} // namespace geracao
