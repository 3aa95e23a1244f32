// Page layout worked out as data: bands, lines per page, wrap points, without drawing anything.
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPaginator.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// Every character 2 mm wide, every line 4 mm high: the arithmetic can be checked by hand.
class FixedPitch : public TextMeasurer {
public:
    // Width grows with the number of UTF-16 code units, so a 20-character label is 40 mm and a
    // surrogate pair counts as 4 mm.
    double widthMm(const ReportFont&, const QString& text) const override { return 2.0 * text.size(); }
    double lineHeightMm(const ReportFont&) const override { return 4.0; }
};

// Courier New at 10, used by the memo and by every wrap case.
const ReportFont courier{QStringLiteral("Courier New"), 10, false};

// A header with one label and a page number, over a memo detail band, with every position in
// millimetres from its band. page keeps its defaults, which the expected values treat as 297 mm
// tall with 6.35 mm margins.
struct TestReport {
    PageSetup page;
    HeaderBand header;
    DetailBand detail;

    TestReport()
    {
        header.heightMm = 32.808;
        TextPlacement name;
        name.leftMm = 14.023;
        name.topMm = 10.319;
        header.addLabel(name, QStringLiteral("PREFEITURA MUNICIPAL"));
        PageNumberLabel number;
        number.leftMm = 175.684;
        number.topMm = 23.813;
        number.widthMm = 10.054;
        number.alignment = Qt::AlignRight;
        // The page number is drawn as this prefix followed by the number, e.g. "Página 1".
        number.prefix = QStringLiteral("Página ");
        header.pageNumber = number;
        detail.laidOutHeightMm = 24.606;
        detail.memo.leftMm = 10.054;
        detail.memo.topMm = 0.529;
        detail.memo.widthMm = 178.594;
        detail.memo.font = courier;
    }

    ReportLayout layout(const TextMeasurer& measurer) const
    {
        return layoutReport(page, header, detail, measurer);
    }
};

// Builds "linha 1" to "linha count" joined by LF with no trailing break, so count is exactly the
// number of memo lines.
QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("linha %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

// Texts of a single role, in the order the page holds them.
QStringList textsOf(const PageLayout& page, PlacedText::Role role)
{
    QStringList texts;
    for (const PlacedText& text : page.texts)
        if (text.role == role)
            texts << text.text;
    return texts;
}

} // namespace

TEST(ReportLayout, EmptyTextGivesOnePageWithTheHeaderOnly)
{
    const ReportLayout layout = TestReport().layout(FixedPitch());
    ASSERT_EQ(layout.pages.size(), 1);
    const PageLayout& page = layout.pages.front();
    EXPECT_EQ(page.memoLineCount, 0);
    EXPECT_EQ(textsOf(page, PlacedText::Role::HeaderLabel), QStringList{"PREFEITURA MUNICIPAL"});
    EXPECT_EQ(textsOf(page, PlacedText::Role::PageNumber), QStringList{"Página 1"});
    EXPECT_TRUE(textsOf(page, PlacedText::Role::MemoLine).isEmpty());
    // The header band starts at the top margin of 6.35 mm.
    EXPECT_DOUBLE_EQ(page.headerBandMm.top(), 6.35);
    EXPECT_DOUBLE_EQ(page.headerBandMm.height(), 32.808);
    EXPECT_DOUBLE_EQ(page.detailBandMm.height(), 24.606); // an empty memo keeps the band's own height
}

TEST(ReportLayout, LabelsArePlacedFromTheMarginAndTheTopOfTheirBand)
{
    const ReportLayout layout = TestReport().layout(FixedPitch());
    const PageLayout& page = layout.pages.front();
    const PlacedText& name = page.texts.at(0);
    // The left edge is the margin plus the label's offset, because the header band starts at the
    // margin; the width is 20 characters × 2 mm.
    EXPECT_NEAR(name.rectMm.left(), 6.35 + 14.023, 1e-9);
    EXPECT_NEAR(name.rectMm.top(), 6.35 + 10.319, 1e-9);
    EXPECT_NEAR(name.rectMm.width(), 2.0 * 20, 1e-9); // as wide as its text

    const PlacedText& number = page.texts.at(1);
    // The box's right edge is 175.684 + 10.054 = 185.738 mm from the margin; "Página 1" is 8
    // characters, or 16 mm, so its text starts 16 mm to the left of that edge.
    EXPECT_NEAR(number.rectMm.right(), 6.35 + 185.738, 1e-9);
    EXPECT_NEAR(number.textLeftMm(), 6.35 + 185.738 - 2.0 * 8, 1e-9); // right-aligned in its box
}

TEST(ReportLayout, LongTextContinuesOnFurtherPagesEachWithItsHeaderAndNumber)
{
    // (297 - 2 * 6.35 - 32.808 - 0.529) / 4 = 62.7: 62 lines of 4 mm fit under the header.
    TestReport report;
    // 130 lines split as 62 + 62 + 6 over three pages.
    report.detail.memo.text = numberedLines(130);
    const ReportLayout layout = report.layout(FixedPitch());

    ASSERT_EQ(layout.pages.size(), 3);
    const int expectedCounts[] = {62, 62, 6};
    for (int i = 0; i < 3; ++i) {
        const PageLayout& page = layout.pages.at(i);
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(page.number, i + 1);
        EXPECT_EQ(page.memoLineCount, expectedCounts[i]);
        EXPECT_EQ(textsOf(page, PlacedText::Role::HeaderLabel), QStringList{"PREFEITURA MUNICIPAL"});
        EXPECT_EQ(textsOf(page, PlacedText::Role::PageNumber),
                  QStringList{QStringLiteral("Página %1").arg(i + 1)});
    }
    const QStringList second = textsOf(layout.pages.at(1), PlacedText::Role::MemoLine);
    EXPECT_EQ(second.front(), "linha 63");
    EXPECT_EQ(second.back(), "linha 124");
    EXPECT_EQ(textsOf(layout.pages.at(2), PlacedText::Role::MemoLine).back(), "linha 130");

    // The continuation starts right under the header again, at the memo's own offset.
    const PlacedText& firstOnPage2 = layout.pages.at(1).texts.at(2);
    // texts.at(2) is the first memo line, because on every page the header label and the page
    // number come first.
    EXPECT_NEAR(firstOnPage2.rectMm.top(), 6.35 + 32.808 + 0.529, 1e-9);
    const PlacedText& lastOnPage1 = layout.pages.at(0).texts.back();
    // The last line of page 1 ends at 6.35 + 32.808 + 0.529 + 62 × 4 = 287.687 mm, inside the
    // 290.65 mm bottom margin.
    EXPECT_LE(lastOnPage1.rectMm.bottom(), 297 - 6.35);
}

TEST(ReportLayout, TextFillingPagesExactlyAddsNoEmptyPage)
{
    TestReport report;
    // 124 lines fill exactly two pages; the trailing LF closes the last line without opening a
    // 125th.
    report.detail.memo.text = numberedLines(124) + QLatin1Char('\n');
    EXPECT_EQ(report.layout(FixedPitch()).pages.size(), 2);
}

// One wrap case: a label for the trace, the input text, the memo width in millimetres and the
// lines expected.
struct WrapCase {
    const char* name;
    QString text;
    double widthMm;
    QStringList lines;
};

TEST(ReportLayout, MemoLinesBreakAtLineBreaksAndAtTheLastCharacterThatFits)
{
    // 2 mm per character: a 10 mm memo holds 5 characters.
    const WrapCase cases[] = {
        {"empty text", "", 10, {}},
        {"exact fit", "abcde", 10, {"abcde"}},
        {"broken inside a word", "abcdefghijkl", 10, {"abcde", "fghij", "kl"}},
        {"character wrap, not word wrap", "ab cdefgh", 10, {"ab cd", "efgh"}},
        {"blank kept at the break", "abcd efgh", 10, {"abcd ", "efgh"}},
        {"CR LF", "a\r\nb", 10, {"a", "b"}},
        {"lone CR and LF", "a\rb\nc", 10, {"a", "b", "c"}},
        {"empty lines kept", "a\n\nb", 10, {"a", "", "b"}},
        {"final break opens no line", "a\r\n", 10, {"a"}},
        {"only a break", "\n", 10, {""}},
        {"narrower than one character", "abc", 1, {"a", "b", "c"}},
    };
    // CR LF, a lone CR and a lone LF each end a line. A final break adds no empty line, yet a text
    // that is only a break gives one empty line. At 1 mm, narrower than one character, each line
    // still takes one character, so wrapping always moves forward.
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wrapMemoText(c.text, courier, c.widthMm, FixedPitch()), c.lines);
    }
}

TEST(ReportLayout, SurrogatePairsAreNeverSplit)
{
    // U+1D11E is one code point stored as two UTF-16 units, 4 mm here. After "abcd" (8 mm) only 2
    // mm are left in the 10 mm width, so the whole pair moves to the next line.
    const QString clef = QString::fromUcs4(U"abcd\U0001D11Eef");
    const QStringList lines = wrapMemoText(clef, courier, 10, FixedPitch());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), "abcd");
    EXPECT_EQ(lines.at(1), QString::fromUcs4(U"\U0001D11Eef"));
}

TEST(ReportLayout, CourierNewTenPointHolds84CharactersAnd62LinesPerPage)
{
    TestReport report;
    report.detail.memo.text = QString(100, QLatin1Char('x')) + QLatin1Char('\n') + numberedLines(70);
    // With the real font measurer, a 178.594 mm memo in Courier New 10 holds 84 characters. So the
    // 100 x's wrap as 84 + 16, and 2 + 70 = 72 lines split as 62 and 10.
    const ReportLayout layout = report.layout(defaultMeasurer());
    ASSERT_GE(layout.memoLines.size(), 2);
    EXPECT_EQ(layout.memoLines.at(0).size(), 84);
    EXPECT_EQ(layout.memoLines.at(1).size(), 16);
    ASSERT_EQ(layout.pages.size(), 2);
    EXPECT_EQ(layout.pages.at(0).memoLineCount, 62);
    EXPECT_EQ(layout.pages.at(1).memoLineCount, 72 - 62);
}

TEST(ReportFonts, PrinterFontsBecomeInstalledFacesOfTheirPitch)
{
    const FontMetricsMeasurer measurer;
    const ReportFont draft{QStringLiteral("Draft 10cpi"), 10, true};
    // A draft printer font maps to a fixed-pitch installed face; at 10 characters per inch, ten
    // W's measure about 25.4 mm.
    EXPECT_EQ(QFontInfo(resolveReportFont(draft)).family(), "Liberation Mono");
    EXPECT_TRUE(QFontInfo(resolveReportFont(draft)).fixedPitch());
    EXPECT_NEAR(measurer.widthMm(draft, QString(10, QLatin1Char('W'))), 25.4, 0.3); // 10 per inch
    // One pitch whatever size the report asks for.
    EXPECT_DOUBLE_EQ(resolveReportFont(draft).pointSizeF(),
                     resolveReportFont({QStringLiteral("Draft 10cpi"), 12, true}).pointSizeF());

    const ReportFont roman{QStringLiteral("Roman 20cpi"), 8, false};
    EXPECT_EQ(QFontInfo(resolveReportFont(roman)).family(), "Liberation Serif");
    const QString sample =
        QStringLiteral("Rua das Flores, 1234 - Centro CGC 12.345.678/0001-90 Exercicio Pagina");
    // The serif face is proportional, so the check uses the average width over a mixed sample:
    // 25.4 / 20 = 1.27 mm per character.
    EXPECT_NEAR(measurer.widthMm(roman, sample) / sample.size(), 25.4 / 20, 0.02); // 20 per inch on average

    const QFont courierNew = resolveReportFont(courier);
    EXPECT_EQ(QFontInfo(courierNew).family(), "Liberation Mono");
    EXPECT_DOUBLE_EQ(courierNew.pointSizeF(), 10);
}

TEST(ReportLayout, PagesLaidOutAsNeededAreThePagesOfTheWholeLayout)
{
    TestReport report;
    // 150 lines plus one 200-character line, which wraps into pieces of 89.
    report.detail.memo.text = numberedLines(150) + QLatin1Char('\n') + QString(200, QLatin1Char('x'));
    const ReportLayout whole = report.layout(FixedPitch());
    ASSERT_EQ(whole.pages.size(), 3);

    const FixedPitch measurer;
    // After layOutPages(1) the paginator holds one page and is incomplete; asking for 99, well
    // past the 3 pages there are, completes it.
    ReportPaginator paginator(report.page, report.header, report.detail, measurer);
    paginator.layOutPages(1);
    EXPECT_EQ(paginator.pageCount(), 1);
    EXPECT_FALSE(paginator.isComplete());
    paginator.layOutPages(99);
    EXPECT_TRUE(paginator.isComplete());
    const ReportLayout& stepwise = paginator.layout();
    EXPECT_EQ(stepwise.memoLines, whole.memoLines);
    ASSERT_EQ(stepwise.pages.size(), whole.pages.size());
    // Each page laid out step by step must match the one-shot layout field by field, text by text.
    for (int page = 0; page < whole.pages.size(); ++page) {
        SCOPED_TRACE(page + 1);
        const PageLayout& a = stepwise.pages.at(page);
        const PageLayout& b = whole.pages.at(page);
        EXPECT_EQ(a.number, b.number);
        EXPECT_EQ(a.detailBandMm, b.detailBandMm);
        EXPECT_EQ(a.firstMemoLine, b.firstMemoLine);
        ASSERT_EQ(a.texts.size(), b.texts.size());
        for (int i = 0; i < a.texts.size(); ++i) {
            SCOPED_TRACE(testing::Message()
                         << "text " << i << " '" << b.texts.at(i).text.toStdString() << "'");
            EXPECT_EQ(a.texts.at(i).text, b.texts.at(i).text);
            EXPECT_EQ(a.texts.at(i).rectMm, b.texts.at(i).rectMm);
            EXPECT_EQ(a.texts.at(i).textWidthMm, b.texts.at(i).textWidthMm);
        }
    }
    // 150 numbered lines, then 200 characters in pieces of 89 (178.594 mm / 2 mm).
    EXPECT_EQ(whole.memoLines.size(), 150 + 3);
    // The last piece keeps 200 - 2 × 89 = 22 characters.
    EXPECT_EQ(whole.memoLines.back(), QString(200 - 2 * 89, QLatin1Char('x')));
    // The widths measured while wrapping are those of the printed pieces.
    EXPECT_EQ(whole.pages.back().texts.back().textWidthMm, 2.0 * (200 - 2 * 89));
}
