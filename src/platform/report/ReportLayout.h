#pragma once

#include "platform/report/ReportDefinition.h"
#include "platform/report/TextMeasurer.h"

#include <QList>
#include <QRectF>
#include <QStringList>

namespace platform::report {

// One text as it lands on a page. The rectangle is in millimetres from the paper's top-left corner;
// for a right-aligned text it is the box the text is aligned in.
struct PlacedText {
    enum class Role { HeaderLabel, PageNumber, MemoLine };
    Role role = Role::HeaderLabel;
    QString text;
    QRectF rectMm;
    Qt::AlignmentFlag alignment = Qt::AlignLeft;
    ReportFont font;
    double textWidthMm = 0;

    // Where the text's first character starts, whatever the alignment.
    double textLeftMm() const;
};

struct PageLayout {
    int number = 1; // 1-based
    QRectF headerBandMm;
    QRectF detailBandMm;
    QList<PlacedText> texts; // header labels, page number, then the memo lines in reading order
    int firstMemoLine = 0;   // index into ReportLayout::memoLines
    int memoLineCount = 0;
};

struct ReportLayout {
    PageSetup page;
    QStringList memoLines; // the memo text after line breaking
    QList<PageLayout> pages;
};

// Lengths within this of each other are equal: positions are stored to a thousandth of a millimetre.
inline constexpr double layoutToleranceMm = 0.0005;

// The line of text that starts at position, without its line break ("\r\n", "\n" or "\r");
// position moves past the break. Call only while position is inside the text: a break at the very
// end opens no further line.
QString nextTextLine(const QString& text, qsizetype& position);

// Breaks one line (no line breaks in it, lineWidthMm wide) at the last character that still fits
// the width, again and again, appending the printed pieces and their widths. An empty line is one
// empty piece.
void breakLine(const QString& line, double lineWidthMm, const ReportFont& font, double widthMm,
               const TextMeasurer& measurer, QStringList& pieces, QList<double>& pieceWidthsMm);

// Splits a memo text into printed lines: at every line break ("\r\n", "\n" or "\r"; a break at the
// very end adds no empty line), and inside a line at the last character that still fits the width.
QStringList wrapMemoText(const QString& text, const ReportFont& font, double widthMm,
                         const TextMeasurer& measurer);

// Works out the pages: the header on each, the memo lines that fit under it, page after page,
// and at least one page even when the memo is empty.
ReportLayout layoutReport(const PageSetup& page, const HeaderBand& header, const DetailBand& detail,
                          const TextMeasurer& measurer);

} // namespace platform::report
