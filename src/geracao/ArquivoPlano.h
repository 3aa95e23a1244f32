#pragma once

#include "geracao/ContextoArquivo.h"

#include <QDate>
#include <QString>

namespace geracao {

// Section 4.9.2, the chart of accounts: the general file (every account with its type and parent)
// and the auxiliary file (every analytic account as its own sub-account "00"), 110 characters a
// record, for every entity and month alike.

extern const QString CONSULTA_LISTA_CONTAS; // the account list, indexed on BALCO
extern const QString CONSULTA_PLANO_GERAL;
extern const QString CONSULTA_PLANO_AUXILIAR;

// The parent candidate of an account code by the chart's level positions (1, 2, 3, 4, 5, 6-7,
// 8-9); empty for a first-level account.
QString CONTA_PAI_CANDIDATA(const QString& conta);

struct LinhaPlano {
    QDate dataAtualizacao;
    QString conta; // CODIGO_CONTA as read
    QString tipo;
    QString pai;       // general file: the parent found in the list; auxiliary file: unused
    QString descricao; // DESCRICAO_CONTA cleaned: the field and the check both look at it
};
extern const Campo<LinhaPlano> LAYOUT_PLANO_GERAL[5];
extern const Campo<LinhaPlano> LAYOUT_PLANO_AUXILIAR[5];

// One chart file; it has no empty-result rule, so it always comes back Escrito.
ResultadoArquivo GERA_PLANO(ContextoArquivo& contexto, bool auxiliar);

} // namespace geracao
