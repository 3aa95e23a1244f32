#pragma once

#include "platform/rtl/Currency.h"

#include <QDate>
#include <QString>

// The amount field of the four file writers (their text and date fields are cut or padded as the
// record is written, see escreverRegistro) and the run's own number and date routines.
namespace geracao {

class ArquivoSaida;

// The value rounded to `decimais` decimals (an exact half away from zero, the value taken at 18
// significant digits), at least one digit before the process's decimal separator, exactly
// `decimais` after it, "-" in front when the rounded value is negative, no thousands separator.
QString FORMATA_VALOR(int decimais, double valor);

// Only the characters "0" to "9" of the text, in their order.
QString SOMENTE_DIGITOS(const QString& texto);

// An amount field: ESPACOS_DIREITA(17, NUMERO_ZEROS_ESQUERDA(FORMATA_VALOR(2, valor), 17)), that is
// the absolute value in hundredths as 17 digits.
QString campoValor(platform::Currency valor);

// The amount field (ESPACOS_DIREITA(largura, campoValor(valor))) and the date field
// (ESPACOS_DIREITA(largura, DATA_DDMMAAAA(data))) written into the file; their usual cases go in as
// bytes, without a text in between, since every record of the big files holds several of them.
void escreverCampoValor(ArquivoSaida& arquivo, int largura, platform::Currency valor);
void escreverCampoData(ArquivoSaida& arquivo, int largura, const QDate& data);

// The account field of the journal and balance files: ESPACOS_DIREITA(largura, LIMPA_TEXTO(the code
// as read, followed by "00" in the auxiliary files)). A code that ends in a letter or a digit keeps
// that end when cleaned, so the cleaned code and "00" go in one after the other, never joined.
void escreverCampoConta(ArquivoSaida& arquivo, int largura, const QString& conta, bool auxiliar);

// The program's own date texts ("01/01/" + year, "01/" + month + "/" + year) are day, month and
// year separated by "/", whatever the process's date separator. EConvertError
// "'<texto>' is not a valid date" for anything else.
QDate lerDataDiaMesAno(const QString& texto);

} // namespace geracao
