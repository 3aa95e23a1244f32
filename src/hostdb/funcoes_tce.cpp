#include "hostdb/funcoes_tce.h"

#include <algorithm>
#include <array>

namespace {

// Plain letter for each code unit U+00C0..U+00FF, or 0 where the unit stays as it is.
constexpr std::array<char16_t, 64> kPlainLetters = {
    // U+00C0 À Á Â Ã Ä Å Æ Ç È É Ê Ë Ì Í Î Ï
    u'A', u'A', u'A', u'A', u'A', u'A', 0, u'C', u'E', u'E', u'E', u'E', u'I', u'I', u'I', u'I',
    // U+00D0 Ð Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü Ý Þ ß
    0, u'N', u'O', u'O', u'O', u'O', u'O', 0, 0, u'U', u'U', u'U', u'U', u'Y', 0, 0,
    // U+00E0 à á â ã ä å æ ç è é ê ë ì í î ï
    u'a', u'a', u'a', u'a', u'a', u'a', 0, u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i',
    // U+00F0 ð ñ ò ó ô õ ö ÷ ø ù ú û ü ý þ ÿ
    0, u'n', u'o', u'o', u'o', u'o', u'o', 0, 0, u'u', u'u', u'u', u'u', u'y', 0, u'y'};

constexpr char16_t foldAccent(char16_t c)
{
    if (c >= 0xC0 && c <= 0xFF) {
        const char16_t plain = kPlainLetters[c - 0xC0];
        return plain ? plain : c;
    }
    return c;
}

constexpr bool isAccented(char16_t c)
{
    return foldAccent(c) != c;
}

constexpr bool isTrimmed(char16_t c)
{
    return c <= 0x20;
}

const char16_t* units(const QString& texto)
{
    return reinterpret_cast<const char16_t*>(texto.constData());
}

// A text of `size` code units to be filled through data(); data() does not copy it again.
QString uninitialized(qsizetype size)
{
    return QString(size, Qt::Uninitialized);
}

// Copies the units that `keep` accepts; the argument itself when it accepts them all.
template <typename Keep> QString filtered(const QString& texto, Keep keep)
{
    const char16_t* in = units(texto);
    const qsizetype size = texto.size();
    qsizetype first = 0;
    while (first < size && keep(in[first]))
        ++first;
    if (first == size)
        return texto;
    QString result = uninitialized(size);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    std::copy(in, in + first, out);
    qsizetype n = first;
    for (qsizetype i = first + 1; i < size; ++i)
        if (keep(in[i]))
            out[n++] = in[i];
    result.truncate(n);
    return result;
}

// The text between its leading and trailing code units up to the blank.
QString trimmed(QString texto)
{
    const char16_t* in = units(texto);
    qsizetype begin = 0;
    qsizetype end = texto.size();
    while (begin < end && isTrimmed(in[begin]))
        ++begin;
    while (end > begin && isTrimmed(in[end - 1]))
        --end;
    if (begin == 0 && end == texto.size())
        return texto;
    if (begin == 0) {
        texto.truncate(end);
        return texto;
    }
    return texto.mid(begin, end - begin);
}

} // namespace

QString ESPACOS_DIREITA(int largura, const QString& texto)
{
    if (largura <= 0)
        return QString();
    if (texto.size() == largura)
        return texto;
    if (texto.size() > largura)
        return texto.left(largura);
    QString result = uninitialized(largura);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    std::copy(units(texto), units(texto) + texto.size(), out);
    std::fill(out + texto.size(), out + largura, u' ');
    return result;
}

QString ZEROS_ESQUERDA(const QString& texto, int largura)
{
    const qsizetype zeros = qsizetype(largura) - texto.size();
    if (zeros <= 0)
        return texto;
    QString result = uninitialized(largura);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    std::fill(out, out + zeros, u'0');
    std::copy(units(texto), units(texto) + texto.size(), out + zeros);
    return result;
}

QString NUMERO_ZEROS_ESQUERDA(const QString& texto, int largura)
{
    const auto keep = [](char16_t c) { return c != u'.' && c != u',' && c != u' ' && c != u'-'; };
    const char16_t* in = units(texto);
    qsizetype kept = 0;
    for (qsizetype i = 0; i < texto.size(); ++i)
        kept += keep(in[i]);
    if (kept == texto.size())
        return ZEROS_ESQUERDA(texto, largura);

    const qsizetype zeros = qMax<qsizetype>(0, qsizetype(largura) - kept);
    QString result = uninitialized(zeros + kept);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    std::fill(out, out + zeros, u'0');
    out += zeros;
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (keep(in[i]))
            *out++ = in[i];
    return result;
}

QString DATA_DDMMAAAA(const QDate& data)
{
    const QDate date = data.isValid() ? data : QDate(1899, 12, 30);
    const int year = date.year();
    if (year < 0 || year > 9999)
        return QString::asprintf("%02d%02d%04d", date.day(), date.month(), year);
    QString result = uninitialized(8);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const auto digit = [](int value) { return char16_t(u'0' + value); };
    out[0] = digit(date.day() / 10);
    out[1] = digit(date.day() % 10);
    out[2] = digit(date.month() / 10);
    out[3] = digit(date.month() % 10);
    out[4] = digit(year / 1000);
    out[5] = digit(year / 100 % 10);
    out[6] = digit(year / 10 % 10);
    out[7] = digit(year % 10);
    return result;
}

QString DATA_DDMMAAAA(const QDateTime& data)
{
    return DATA_DDMMAAAA(data.date());
}

namespace {
constexpr int kDropped = -1;

// What one step of the cleaning makes of a unit: a unit (itself or its replacement) or kDropped.
int cleanedUnit(char16_t c)
{
    switch (c) {
    case u'\'':
    case u'"':
    case u'\\':
    case u'/':
    case u'\r':
        return u' ';
    case u'-':
    case u'\n':
        return kDropped;
    default:
        c = foldAccent(c);
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - (u'a' - u'A'));
        return c;
    }
}

// Whether cleaning leaves the unit as it is (the trim aside).
bool isClean(char16_t c)
{
    return cleanedUnit(c) == c;
}
} // namespace

// Every step of the cleaning maps or drops one code unit by itself alone, so all of them run in
// one pass in their order; only the trim looks at the result as a whole.
QString LIMPA_TEXTO(const QString& texto)
{
    const char16_t* in = units(texto);
    const qsizetype size = texto.size();
    // Codes and numbers mostly come clean already: then the text itself is the result, uncopied.
    if (size == 0 || (!isTrimmed(in[0]) && !isTrimmed(in[size - 1]) && std::all_of(in, in + size, isClean)))
        return texto;
    QString result = uninitialized(size);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    qsizetype n = 0;
    qsizetype end = 0; // just past the last unit that the trim keeps
    for (qsizetype i = 0; i < size; ++i) {
        const int cleaned = cleanedUnit(in[i]);
        if (cleaned == kDropped)
            continue;
        const char16_t c = char16_t(cleaned);
        if (isTrimmed(c)) {
            if (n == 0)
                continue; // leading
        } else {
            end = n + 1;
        }
        out[n++] = c;
    }
    result.truncate(end);
    return result;
}

QString TIRA_PONTUACAO(const QString& texto)
{
    const char16_t* in = units(texto);
    const qsizetype size = texto.size();
    const auto isPunctuation = [](char16_t c) { return c == u'.' || c == u','; };
    if (std::none_of(in, in + size, isPunctuation))
        return trimmed(texto);

    QString result = uninitialized(size);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    qsizetype n = 0;
    qsizetype end = 0; // just past the last unit that the trim keeps
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (isPunctuation(c) || (isTrimmed(c) && n == 0))
            continue;
        out[n++] = c;
        if (!isTrimmed(c))
            end = n;
    }
    result.truncate(end);
    return result;
}

QString TIRA_ACENTOS(const QString& texto)
{
    const char16_t* in = units(texto);
    const qsizetype size = texto.size();
    qsizetype first = 0;
    while (first < size && !isAccented(in[first]))
        ++first;
    if (first == size)
        return texto;
    QString result = uninitialized(size);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    std::copy(in, in + first, out);
    for (qsizetype i = first; i < size; ++i)
        out[i] = foldAccent(in[i]);
    return result;
}

QString TIRA_QUEBRAS(const QString& texto)
{
    return filtered(texto, [](char16_t c) { return c != u'\r' && c != u'\n'; });
}

QString APENAS_DIGITOS(const QString& texto)
{
    return filtered(texto, [](char16_t c) { return c >= u'0' && c <= u'9'; });
}
