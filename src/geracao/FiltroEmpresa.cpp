#include "geracao/FiltroEmpresa.h"

#include "geracao/CamposRegistro.h"

namespace geracao {

namespace {

// The database reads the number as a 64-bit integer and refuses the whole query beyond that range,
// after the files before the first filtered query are written. Leading zeros do not count.
bool cabeEm64Bits(QStringView algarismos, bool negativo)
{
    while (algarismos.size() > 1 && algarismos.front() == QLatin1Char('0'))
        algarismos = algarismos.mid(1);
    const QStringView limite = negativo ? u"9223372036854775808" : u"9223372036854775807";
    if (algarismos.size() != limite.size())
        return algarismos.size() < limite.size();
    return algarismos.compare(limite) <= 0;
}

} // namespace

QString FILTRO_EMPRESA(const QString& textoEmpresa)
{
    if (SOMENTE_DIGITOS(textoEmpresa).isEmpty())
        return QString();
    return QStringLiteral("   AND (A.UG = ") + textoEmpresa + QStringLiteral(") ");
}

QString problemaNomeEmpresa(const QString& textoEmpresa)
{
    static const QString kProibidos = QStringLiteral("<>:\"|?*");
    for (const QChar c : textoEmpresa) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QStringLiteral("O código da entidade \"%1\" contém um separador de pastas (\"%2\"). "
                                  "Informe só o número da entidade, ou deixe o campo em branco para gerar "
                                  "os arquivos consolidados.")
                .arg(textoEmpresa, c);
        if (c.unicode() < 32)
            return QStringLiteral("O código da entidade contém um caractere de controle (código %1), que não "
                                  "pode fazer parte do nome de um arquivo. Informe só o número da entidade.")
                .arg(int(c.unicode()));
        if (kProibidos.contains(c))
            return QStringLiteral("O código da entidade \"%1\" contém o caractere \"%2\", que não pode fazer "
                                  "parte do nome de um arquivo. Informe só o número da entidade.")
                .arg(textoEmpresa, c);
    }
    return QString();
}

QString problemaEmpresa(const QString& textoEmpresa)
{
    const QString problemaNome = problemaNomeEmpresa(textoEmpresa);
    if (!problemaNome.isEmpty())
        return problemaNome;
    if (SOMENTE_DIGITOS(textoEmpresa).isEmpty())
        return QString();
    // Blanks around the number and a sign before it leave a whole number the query compares as
    // such ("A.UG = -5"); anything else beside the digits would change the query's text.
    QStringView numero(textoEmpresa);
    while (!numero.isEmpty() && numero.front() == QLatin1Char(' '))
        numero = numero.mid(1);
    while (!numero.isEmpty() && numero.back() == QLatin1Char(' '))
        numero.chop(1);
    const bool negativo = !numero.isEmpty() && numero.front() == QLatin1Char('-');
    if (!numero.isEmpty() && (negativo || numero.front() == QLatin1Char('+')))
        numero = numero.mid(1);
    bool soAlgarismos = true;
    for (const QChar c : numero)
        soAlgarismos = soAlgarismos && c.unicode() >= u'0' && c.unicode() <= u'9';
    if (!soAlgarismos)
        return QStringLiteral("O código da entidade \"%1\" não é um número inteiro. Informe só os "
                              "algarismos do código, ou deixe o campo em branco para gerar os arquivos "
                              "consolidados.")
            .arg(textoEmpresa);
    // Whoever typed only digits needs the bounds, not the rule about digits.
    if (!cabeEm64Bits(numero, negativo))
        return QStringLiteral("O código da entidade \"%1\" é grande demais: o maior código aceito é "
                              "9223372036854775807 (e o menor, -9223372036854775808). Confira os "
                              "algarismos do código, ou deixe o campo em branco para gerar os arquivos "
                              "consolidados.")
            .arg(textoEmpresa);
    return QString();
}

} // namespace geracao
