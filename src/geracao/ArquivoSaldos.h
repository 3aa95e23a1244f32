#pragma once

#include "geracao/ContextoArquivo.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QString>

namespace geracao {

// Section 4.1.2, the monthly balances: one record of 106 characters per stored balance row of an
// analytic account, for the general and the auxiliary ledger.

extern const QString CONSULTA_PLANO_NATUREZA; // the chart lookup, indexed on BALCO

// The balance query of month `mm` ("03") with the entity filter.
QString CONSULTA_SALDOS(const QString& mm, const QString& filtroEmpresa);

// The indicator of a balance: "C" below zero, "D" above; at zero the account's nature, or its
// class by the first character of the code ("1", "3", "5" debit; "2", "4", "6" credit), or else
// one blank.
QString INDICADOR_SALDO(const QString& natureza, const QString& conta, platform::Currency valor);

// The month number of a period literal: characters 5 and 6 of sDtIni. EConvertError when they are
// no integer.
int mesDoPeriodo(const QString& sDtIni);

struct LinhaSaldo {
    bool auxiliar = false;
    QDate data;
    QString conta; // BALCO as read
    platform::Currency saldoInicial;
    QString indicadorInicial;
    platform::Currency debito;
    platform::Currency credito;
    platform::Currency saldoFinal;
    QString indicadorFinal;
};
extern const Campo<LinhaSaldo> LAYOUT_SALDOS[8];

// One balance file: `titulo` is its plain section title, which the frame has just shown.
ResultadoArquivo GERA_SALDOS(ContextoArquivo& contexto, bool auxiliar, const QString& titulo,
                             const QString& sDtIni);

} // namespace geracao
