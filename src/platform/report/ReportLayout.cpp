#include "platform/report/ReportLayout.h"

#include "platform/report/ReportPaginator.h"

#include <algorithm>
#include <cmath>

namespace platform::report {
namespace {

// The longest prefix of text (at least one character, never splitting a surrogate pair) that fits,
// and its width when it was measured on the way (NaN otherwise). The guess from the text's width
// per character is right at once for a fixed-pitch font; a binary search settles the rest.
std::pair<qsizetype, double> fittingLength(const QString& text, double textWidthMm, const ReportFont& font,
                                           double widthMm, const TextMeasurer& measurer)
{
    const auto fits = [&](qsizetype length, double& measured) {
        measured = measurer.widthMm(font, text.left(length));
        return measured <= widthMm + layoutToleranceMm;
    };
    qsizetype low = 1; // a character wider than the memo still goes on a line of its own
    double lowWidth = std::nan("");
    qsizetype high = text.size() - 1; // the whole text does not fit
    if (high > low && textWidthMm > 0) {
        const qsizetype guess =
            std::clamp(qsizetype(double(text.size()) * widthMm / textWidthMm), low + 1, high);
        double measured = 0;
        if (fits(guess, measured)) {
            low = guess, lowWidth = measured;
            if (guess < high && !fits(guess + 1, measured))
                high = guess;
        } else {
            high = guess - 1;
        }
    }
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        double measured = 0;
        if (fits(middle, measured))
            low = middle, lowWidth = measured;
        else
            high = middle - 1;
    }
    if (low < text.size() && text.at(low - 1).isHighSurrogate()) {
        low = low > 1 ? low - 1 : low + 1;
        lowWidth = std::nan("");
    }
    return {low, lowWidth};
}

} // namespace

double PlacedText::textLeftMm() const
{
    switch (alignment) {
    case Qt::AlignRight:
        return rectMm.right() - textWidthMm;
    case Qt::AlignHCenter:
        return rectMm.left() + (rectMm.width() - textWidthMm) / 2;
    default:
        return rectMm.left();
    }
}

QString nextTextLine(const QString& text, qsizetype& position)
{
    const qsizetype start = position;
    qsizetype end = start;
    while (end < text.size() && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
        ++end;
    position = end;
    if (position < text.size()) {
        const bool crLf = text.at(position) == QLatin1Char('\r') && position + 1 < text.size() &&
                          text.at(position + 1) == QLatin1Char('\n');
        position += crLf ? 2 : 1;
    }
    return text.mid(start, end - start);
}

void breakLine(const QString& line, double lineWidthMm, const ReportFont& font, double widthMm,
               const TextMeasurer& measurer, QStringList& pieces, QList<double>& pieceWidthsMm)
{
    QString rest = line;
    double restWidth = lineWidthMm;
    while (restWidth > widthMm + layoutToleranceMm) {
        const auto [length, width] = fittingLength(rest, restWidth, font, widthMm, measurer);
        if (length == rest.size())
            break; // one character wider than the memo: a line of its own
        const QString piece = rest.left(length);
        pieces.append(piece);
        pieceWidthsMm.append(std::isnan(width) ? measurer.widthMm(font, piece) : width);
        rest.remove(0, length);
        restWidth = measurer.widthMm(font, rest);
    }
    pieces.append(rest);
    pieceWidthsMm.append(restWidth);
}

QStringList wrapMemoText(const QString& text, const ReportFont& font, double widthMm,
                         const TextMeasurer& measurer)
{
    QStringList wrapped;
    QList<double> widths;
    for (qsizetype position = 0; position < text.size();) {
        const QString line = nextTextLine(text, position);
        breakLine(line, measurer.widthMm(font, line), font, widthMm, measurer, wrapped, widths);
    }
    return wrapped;
}

ReportLayout layoutReport(const PageSetup& page, const HeaderBand& header, const DetailBand& detail,
                          const TextMeasurer& measurer)
{
    return ReportPaginator(page, header, detail, measurer).takeLayout();
}

} // namespace platform::report
