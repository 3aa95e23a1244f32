/*
 * Lays a report out one page at a time, on demand. The constructor fixes the page geometry, the
 * lines per page and the header labels repeated on every page. Each layOutNextPage appends one
 * page and wraps only as many memo source lines as that page needs. Callers drive it through
 * layOutPages, layOutFor or finish; takeLayout finishes and then moves the layout out. nextLine_
 * and nextSourceChar_ are the shared cursors into the wrapped lines and the source text.
 */
#include "platform/report/ReportPaginator.h"

#include <QElapsedTimer>
#include <algorithm>

namespace platform::report {
namespace {

// Enough to hold every fixed line of a report; beyond it the texts are one-offs.
constexpr qsizetype maxKnownWidths = 4096;

PlacedText placeText(PlacedText::Role role, const TextPlacement& placement, const QString& text,
                     double textWidthMm, double bandLeftMm, double bandTopMm, double lineHeightMm)
{
    PlacedText placed;
    placed.role = role;
    placed.text = text;
    placed.alignment = placement.alignment;
    placed.font = placement.font;
    placed.textWidthMm = textWidthMm;
    const double width = placement.widthMm > 0 ? placement.widthMm : textWidthMm;
    placed.rectMm = QRectF(bandLeftMm + placement.leftMm, bandTopMm + placement.topMm, width, lineHeightMm);
    return placed;
}

} // namespace

ReportPaginator::ReportPaginator(const PageSetup& page, const HeaderBand& header, const DetailBand& detail,
                                 const TextMeasurer& measurer)
    : measurer_(measurer), header_(header), memo_(detail.memo), detailLaidOutHeightMm_(detail.laidOutHeightMm)
{
    layout_.page = page;
    const QSizeF paper = page.paperSizeMm();
    left_ = page.marginsMm.left();
    printableWidth_ = paper.width() - page.marginsMm.left() - page.marginsMm.right();
    pageBottom_ = paper.height() - page.marginsMm.bottom();
    headerTop_ = page.marginsMm.top();
    detailTop_ = headerTop_ + header_.heightMm;
    lineHeight_ = measurer_.lineHeightMm(memo_.font);
    const double firstLineTop = detailTop_ + memo_.topMm;
    // Counts the whole lines between the first memo line's top and the bottom margin, with the
    // tolerance absorbing rounding: 250 mm at 4.5 mm per line gives 55. There is always at least
    // one line, so each page moves the memo on.
    linesPerPage_ = std::max(1, int((pageBottom_ - firstLineTop + layoutToleranceMm) / lineHeight_));

    // Header labels are placed once here and copied onto each page; only the page number is built
    // per page.
    for (const ReportLabel& label : header_.labels)
        headerTexts_.append(placeText(PlacedText::Role::HeaderLabel, label, label.caption,
                                      measurer_.widthMm(label.font, label.caption), left_, headerTop_,
                                      measurer_.lineHeightMm(label.font)));
}

void ReportPaginator::layOutPages(int count)
{
    while (!complete_ && pageCount() < count)
        layOutNextPage();
}

bool ReportPaginator::layOutFor(std::chrono::milliseconds budget)
{
    QElapsedTimer clock;
    clock.start();
    // The do-while lays out at least one page even with a zero budget; the result says whether
    // pages remain.
    do
        layOutNextPage();
    while (!complete_ && clock.elapsed() < budget.count());
    return !complete_;
}

void ReportPaginator::finish()
{
    while (!complete_)
        layOutNextPage();
}

ReportLayout ReportPaginator::takeLayout()
{
    finish();
    // The per-line widths serve only to place the pages, so they are dropped once every page
    // exists.
    lineWidthsMm_.clear();
    return std::move(layout_);
}

double ReportPaginator::memoWidthOf(const QString& line)
{
    const auto known = knownWidthsMm_.constFind(line);
    if (known != knownWidthsMm_.cend())
        return *known;
    const double width = measurer_.widthMm(memo_.font, line);
    // Clearing the whole cache at the limit bounds its memory; lines that come back later are
    // measured again.
    if (knownWidthsMm_.size() >= maxKnownWidths)
        knownWidthsMm_.clear();
    knownWidthsMm_.insert(line, width);
    return width;
}

bool ReportPaginator::wrapNextSourceLine()
{
    if (nextSourceChar_ >= memo_.text.size())
        return false;
    const QString line = nextTextLine(memo_.text, nextSourceChar_);
    breakLine(line, memoWidthOf(line), memo_.font, memo_.widthMm, measurer_, layout_.memoLines,
              lineWidthsMm_);
    return true;
}

void ReportPaginator::wrapUpTo(qsizetype count)
{
    while (layout_.memoLines.size() < count && wrapNextSourceLine()) {
    }
}

void ReportPaginator::layOutNextPage()
{
    if (complete_)
        return;
    PageLayout page;
    page.number = pageCount() + 1;
    page.headerBandMm = QRectF(left_, headerTop_, printableWidth_, header_.heightMm);
    page.texts.reserve(headerTexts_.size() + 1 + linesPerPage_);
    page.texts.append(headerTexts_);
    if (header_.pageNumber) {
        const PageNumberLabel& label = *header_.pageNumber;
        const QString text = label.prefix + QString::number(page.number);
        page.texts.append(placeText(PlacedText::Role::PageNumber, label, text,
                                    measurer_.widthMm(label.font, text), left_, headerTop_,
                                    measurer_.lineHeightMm(label.font)));
    }

    // One line beyond the page tells whether the memo goes on.
    wrapUpTo(qsizetype(nextLine_) + linesPerPage_ + 1);
    page.firstMemoLine = nextLine_;
    // The last page takes what remains: with 55 lines per page and 120 wrapped lines, the third
    // page starts at 110 and takes 10.
    page.memoLineCount = std::min(linesPerPage_, int(layout_.memoLines.size()) - nextLine_);
    for (int i = 0; i < page.memoLineCount; ++i)
        page.texts.append(placeText(PlacedText::Role::MemoLine, memo_, layout_.memoLines.at(nextLine_ + i),
                                    lineWidthsMm_.at(nextLine_ + i), left_, detailTop_ + i * lineHeight_,
                                    lineHeight_));
    nextLine_ += page.memoLineCount;

    const bool continues = nextLine_ < layout_.memoLines.size();
    const double usedHeight = memo_.topMm + page.memoLineCount * lineHeight_;
    // A band that continues runs down to the bottom margin; the last band is the taller of its
    // designed height and the height its lines fill.
    const double bandHeight =
        continues ? pageBottom_ - detailTop_ : std::max(detailLaidOutHeightMm_, usedHeight);
    page.detailBandMm = QRectF(left_, detailTop_, printableWidth_, bandHeight);
    layout_.pages.append(std::move(page));
    complete_ = !continues;
}

} // namespace platform::report
