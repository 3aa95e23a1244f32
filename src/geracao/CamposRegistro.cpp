#include "geracao/CamposRegistro.h"

#include "geracao/ArquivoSaida.h"

#include "hostdb/funcoes_tce.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace geracao {

QString FORMATA_VALOR(int decimais, double valor)
{
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    decimais = qBound(0, decimais, 18);

    // The value at 18 significant digits, "d.ddddddddddddddddde±x": the first digit stands at
    // 10^expoente.
    char texto[64];
    const auto convertido =
        std::to_chars(texto, texto + sizeof texto - 1, valor, std::chars_format::scientific, 17);
    *convertido.ptr = '\0';
    const char* p = texto;
    const bool negativo = *p == '-';
    if (negativo)
        ++p;
    std::string digitos;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digitos += *p;
    const int expoente = std::atoi(p + 1);

    // The magnitude in units of the last decimal: its first `mantidos` digits, the first dropped
    // digit deciding the rounding, so an exact half goes away from zero.
    const int mantidos = expoente + 1 + decimais;
    std::string unidades = "0"; // a leading place for the carry
    for (int i = 0; i < mantidos; ++i)
        unidades += i < int(digitos.size()) ? digitos[std::size_t(i)] : '0';
    if (mantidos >= 0 && mantidos < int(digitos.size()) && digitos[std::size_t(mantidos)] >= '5') {
        std::size_t i = unidades.size() - 1;
        while (unidades[i] == '9')
            unidades[i--] = '0';
        ++unidades[i];
    }
    const std::size_t primeiro = unidades.find_first_not_of('0');
    unidades = primeiro == std::string::npos ? std::string() : unidades.substr(primeiro);
    const bool zero = unidades.empty();
    if (unidades.size() < std::size_t(decimais) + 1)
        unidades.insert(0, std::size_t(decimais) + 1 - unidades.size(), '0');

    QString resultado;
    resultado.reserve(int(unidades.size()) + 2);
    if (negativo && !zero)
        resultado += QLatin1Char('-');
    const std::size_t inteiros = unidades.size() - std::size_t(decimais);
    resultado += QLatin1String(unidades.data(), qsizetype(inteiros));
    if (decimais > 0) {
        resultado += platform::formatSettings().decimalSeparator;
        resultado += QLatin1String(unidades.data() + inteiros, decimais);
    }
    return resultado;
}

QString SOMENTE_DIGITOS(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            digitos += c;
    return digitos;
}

namespace {

constexpr int kLarguraValor = 17;
constexpr int kLarguraData = 8;

// Amounts in whole hundredths below 2^53 units come back exactly from the double at 18 digits,
// so their 17 digits are written straight away; every other amount goes the long way.
constexpr std::int64_t kExato = std::int64_t(1) << 53;

// The absolute amount in whole hundredths, when the amount is one that the fast paths write.
bool centesimosExatos(platform::Currency valor, std::uint64_t& centesimos)
{
    const std::int64_t unidades = valor.tenThousandths();
    if (unidades % 100 != 0 || unidades >= kExato || unidades <= -kExato)
        return false;
    centesimos = std::uint64_t(unidades < 0 ? -unidades : unidades) / 100;
    return true;
}

} // namespace

QString campoValor(platform::Currency valor)
{
    std::uint64_t centesimos = 0;
    if (centesimosExatos(valor, centesimos)) {
        char digitos[kLarguraValor];
        for (int i = kLarguraValor - 1; i >= 0; --i, centesimos /= 10)
            digitos[i] = char('0' + centesimos % 10);
        return QString::fromLatin1(digitos, kLarguraValor);
    }
    return ESPACOS_DIREITA(kLarguraValor,
                           NUMERO_ZEROS_ESQUERDA(FORMATA_VALOR(2, valor.toDouble()), kLarguraValor));
}

namespace {

// Eight decimal digits of `valor` (below 10^8) as the eight bytes of one word, in writing order.
// The word goes into the file with one copy: digits stored one byte at a time and read back
// together at once would stall the processor on every field.
std::uint64_t oitoDigitos(std::uint32_t valor)
{
    static_assert(std::endian::native == std::endian::little, "the first digit is the lowest byte");
    std::uint64_t palavra = 0;
    for (int i = 7; i >= 0; --i) {
        palavra |= std::uint64_t('0' + valor % 10) << (8 * i);
        valor /= 10;
    }
    return palavra;
}

void escreverPalavra(ArquivoSaida& arquivo, const std::uint64_t& palavra)
{
    arquivo.campo(reinterpret_cast<const char*>(&palavra), sizeof palavra);
}

} // namespace

void escreverCampoValor(ArquivoSaida& arquivo, int largura, platform::Currency valor)
{
    std::uint64_t centesimos = 0;
    if (largura != kLarguraValor || !centesimosExatos(valor, centesimos)) {
        arquivo.campo(largura, campoValor(valor));
        return;
    }
    // The same digits as campoValor: one, then two groups of eight.
    constexpr std::uint64_t kOito = 100'000'000;
    const char primeiro = char('0' + centesimos / (kOito * kOito));
    arquivo.campo(&primeiro, 1);
    escreverPalavra(arquivo, oitoDigitos(std::uint32_t(centesimos / kOito % kOito)));
    escreverPalavra(arquivo, oitoDigitos(std::uint32_t(centesimos % kOito)));
}

void escreverCampoData(ArquivoSaida& arquivo, int largura, const QDate& data)
{
    int ano = 0, mes = 0, dia = 0;
    if (data.isValid())
        data.getDate(&ano, &mes, &dia);
    if (largura != kLarguraData || ano < 1 || ano > 9999) {
        // An invalid date, a year DATA_DDMMAAAA writes otherwise, or another width.
        arquivo.campo(largura, DATA_DDMMAAAA(data));
        return;
    }
    escreverPalavra(arquivo, oitoDigitos(std::uint32_t(dia * 1'000'000 + mes * 10'000 + ano)));
}

void escreverCampoConta(ArquivoSaida& arquivo, int largura, const QString& conta, bool auxiliar)
{
    if (!auxiliar) {
        arquivo.campo(largura, LIMPA_TEXTO(conta));
        return;
    }
    const char16_t fim = conta.isEmpty() ? u'\0' : conta.back().unicode();
    const bool fimFica = (fim >= u'0' && fim <= u'9') || (fim >= u'A' && fim <= u'Z');
    if (!fimFica) {
        arquivo.campo(largura, LIMPA_TEXTO(conta + QStringLiteral("00")));
        return;
    }
    const QString limpa = LIMPA_TEXTO(conta);
    const int mantidos = int(std::min<qsizetype>(limpa.size(), std::max(largura, 0)));
    arquivo.campo(mantidos, limpa);
    arquivo.campo(largura - mantidos, QStringLiteral("00"));
}

QDate lerDataDiaMesAno(const QString& texto)
{
    const QStringList partes = texto.split(QLatin1Char('/'));
    bool ok = partes.size() == 3;
    int numeros[3] = {0, 0, 0};
    for (int i = 0; ok && i < 3; ++i) {
        const QString parte = partes[i].trimmed();
        ok = !parte.isEmpty() && parte.size() <= 4;
        for (const QChar c : parte)
            ok = ok && c.unicode() >= u'0' && c.unicode() <= u'9';
        if (ok)
            numeros[i] = parte.toInt();
        // A year of one or two digits falls in 1950-2049, as the platform reads dates.
        if (ok && i == 2 && parte.size() <= 2)
            numeros[i] += numeros[i] < 50 ? 2000 : 1900;
    }
    const QDate data = ok ? QDate(numeros[2], numeros[1], numeros[0]) : QDate();
    if (!data.isValid() || numeros[2] < 1)
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid date").arg(texto));
    return data;
}

} // namespace geracao
