#include "platform/report/ReportLayout.h"

#include <QRegularExpression>
#include <algorithm>

namespace platform::report {
namespace {

// Lengths within this of each other are equal: positions are stored to a thousandth of a millimetre.
constexpr double toleranceMm = 0.0005;

// The longest prefix of text (at least one character, never splitting a surrogate pair) that fits.
qsizetype fittingLength(const QString& text, const ReportFont& font, double widthMm,
                        const TextMeasurer& measurer)
{
    qsizetype low = 1; // a character wider than the memo still goes on a line of its own
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (measurer.widthMm(font, text.left(middle)) <= widthMm + toleranceMm)
            low = middle;
        else
            high = middle - 1;
    }
    if (low < text.size() && text.at(low - 1).isHighSurrogate())
        low = low > 1 ? low - 1 : low + 1;
    return low;
}

void wrapOneLine(const QString& line, const ReportFont& font, double widthMm, const TextMeasurer& measurer,
                 QStringList& out)
{
    if (line.isEmpty()) {
        out.append(QString());
        return;
    }
    QString rest = line;
    while (!rest.isEmpty()) {
        const qsizetype length = fittingLength(rest, font, widthMm, measurer);
        out.append(rest.left(length));
        rest.remove(0, length);
    }
}

PlacedText placeText(PlacedText::Role role, const TextPlacement& placement, const QString& text,
                     double bandLeftMm, double bandTopMm, const TextMeasurer& measurer)
{
    PlacedText placed;
    placed.role = role;
    placed.text = text;
    placed.alignment = placement.alignment;
    placed.font = placement.font;
    placed.textWidthMm = measurer.widthMm(placement.font, text);
    const double width = placement.widthMm > 0 ? placement.widthMm : placed.textWidthMm;
    placed.rectMm = QRectF(bandLeftMm + placement.leftMm, bandTopMm + placement.topMm, width,
                           measurer.lineHeightMm(placement.font));
    return placed;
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

QStringList wrapMemoText(const QString& text, const ReportFont& font, double widthMm,
                         const TextMeasurer& measurer)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the break that ends the last line opens no new one

    QStringList wrapped;
    for (const QString& line : lines)
        wrapOneLine(line, font, widthMm, measurer, wrapped);
    return wrapped;
}

ReportLayout layoutReport(const PageSetup& page, const HeaderBand& header, const DetailBand& detail,
                          const TextMeasurer& measurer)
{
    ReportLayout layout;
    layout.page = page;
    const StretchingMemo& memo = detail.memo;
    layout.memoLines = wrapMemoText(memo.text, memo.font, memo.widthMm, measurer);

    const QSizeF paper = page.paperSizeMm();
    const double left = page.marginsMm.left();
    const double printableWidth = paper.width() - page.marginsMm.left() - page.marginsMm.right();
    const double pageBottom = paper.height() - page.marginsMm.bottom();
    const double headerTop = page.marginsMm.top();
    const double detailTop = headerTop + header.heightMm;
    const double firstLineTop = detailTop + memo.topMm;
    const double lineHeight = measurer.lineHeightMm(memo.font);
    const int linesPerPage = std::max(1, int((pageBottom - firstLineTop + toleranceMm) / lineHeight));

    int nextLine = 0;
    do {
        PageLayout pageLayout;
        pageLayout.number = int(layout.pages.size()) + 1;
        pageLayout.headerBandMm = QRectF(left, headerTop, printableWidth, header.heightMm);
        for (const ReportLabel& label : header.labels)
            pageLayout.texts.append(
                placeText(PlacedText::Role::HeaderLabel, label, label.caption, left, headerTop, measurer));
        if (header.pageNumber)
            pageLayout.texts.append(placeText(PlacedText::Role::PageNumber, *header.pageNumber,
                                              header.pageNumber->prefix + QString::number(pageLayout.number),
                                              left, headerTop, measurer));

        pageLayout.firstMemoLine = nextLine;
        pageLayout.memoLineCount = std::min(linesPerPage, int(layout.memoLines.size()) - nextLine);
        for (int i = 0; i < pageLayout.memoLineCount; ++i) {
            PlacedText line = placeText(PlacedText::Role::MemoLine, memo, layout.memoLines.at(nextLine + i),
                                        left, detailTop + i * lineHeight, measurer);
            pageLayout.texts.append(line);
        }
        nextLine += pageLayout.memoLineCount;

        const bool continues = nextLine < layout.memoLines.size();
        const double usedHeight = memo.topMm + pageLayout.memoLineCount * lineHeight;
        const double bandHeight =
            continues ? pageBottom - detailTop : std::max(detail.laidOutHeightMm, usedHeight);
        pageLayout.detailBandMm = QRectF(left, detailTop, printableWidth, bandHeight);
        layout.pages.append(pageLayout);
    } while (nextLine < layout.memoLines.size());
    return layout;
}

} // namespace platform::report
