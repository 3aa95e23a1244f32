#pragma once

#include "geracao/ContextoArquivo.h"

#include <QDate>
#include <QString>

namespace geracao {

// Section 4.9.3, "Centro de Custo/Despesa": one record of 81 characters per entity of TABEMPRESA,
// whatever entity the run is for.
extern const QString CONSULTA_CENTRO_CUSTO;

struct LinhaCentroCusto {
    QDate dataAtualizacao;
    QString codigo;    // CODIGO_CENTRO_CUSTO as read
    QString descricao; // DESCRICAO cleaned: the field and the check both look at it
};
extern const Campo<LinhaCentroCusto> LAYOUT_CENTRO_CUSTO[3];

// Writes the records from `cdsAux` and checks each description; SemLinhas for an empty table.
ResultadoArquivo GERA_CENTRO_CUSTO(ContextoArquivo& contexto);

} // namespace geracao
