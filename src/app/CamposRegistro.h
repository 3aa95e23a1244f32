#pragma once

#include "platform/rtl/Currency.h"

#include <QDate>
#include <QString>

// The field conventions the four file writers share, and the run's own number and date routines.
namespace app {

// The value rounded to `decimais` decimals (an exact half away from zero, the value taken at 18
// significant digits), at least one digit before the process's decimal separator, exactly
// `decimais` after it, "-" in front when the rounded value is negative, no thousands separator.
QString FORMATA_VALOR(int decimais, double valor);

// Only the characters "0" to "9" of the text, in their order.
QString SOMENTE_DIGITOS(const QString& texto);

// A text field: ESPACOS_DIREITA(largura, LIMPA_TEXTO(valor)).
QString campoTexto(int largura, const QString& valor);
// A date field: ESPACOS_DIREITA(8, DATA_DDMMAAAA(data)).
QString campoData(const QDate& data);
// An amount field: ESPACOS_DIREITA(17, NUMERO_ZEROS_ESQUERDA(FORMATA_VALOR(2, valor), 17)), that is
// the absolute value in hundredths as 17 digits.
QString campoValor(platform::Currency valor);

// The program's own date texts ("01/01/" + year, "01/" + month + "/" + year) are day, month and
// year separated by "/", whatever the process's date separator. EConvertError
// "'<texto>' is not a valid date" for anything else.
QDate lerDataDiaMesAno(const QString& texto);

} // namespace app
