/*
 * Maps a report's font name to an installed QFont. A name that ends in a pitch such as "10cpi" and
 * starts with a known printer family gets that family's substitute face, sized so that its advance
 * gives the pitch. That size is worked out once for each name and weight and kept in a static
 * cache. Any other name is used as given, with the size and weight asked for.
 */
#include "platform/report/ReportFont.h"

#include "platform/report/TextMeasurer.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QRegularExpression>

namespace platform::report {
namespace {

struct PrinterFontFamily {
    const char* namePrefix;
    const char* substitute;
    bool fixedPitch;
};

// Draft faces are monospaced; Roman faces are serif faces of varying width, whose pitch is an average.
constexpr PrinterFontFamily printerFamilies[] = {
    {"Draft", "Liberation Mono", true},
    {"Roman", "Liberation Serif", false},
    {"Sans Serif", "Liberation Sans", false},
    {"Courier", "Liberation Mono", true},
};

// Text of the kind such reports hold, to find the average advance of a proportional face.
const QString pitchSample =
    QStringLiteral("Rua das Flores, 1234 - Centro CGC 12.345.678/0001-90 Exercicio Pagina");

int charactersPerInch(const QString& name)
{
    static const QRegularExpression cpi(QStringLiteral("(\\d+)\\s*cpi$"),
                                        QRegularExpression::CaseInsensitiveOption);
    // The name is trimmed, so a trailing space still matches; a name without a number and "cpi" at
    // its end gives 0 and takes the plain-font path.
    const auto match = cpi.match(name.trimmed());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

const PrinterFontFamily* printerFamilyFor(const QString& name)
{
    for (const auto& family : printerFamilies)
        if (name.startsWith(QLatin1String(family.namePrefix), Qt::CaseInsensitive))
            return &family;
    return nullptr;
}

// The point size at which the face's (average) advance is 1/cpi of an inch.
double pointSizeForPitch(const QFont& face, bool fixedPitch, int cpi)
{
    constexpr double referenceSize = 100;
    QFont probe(face);
    probe.setPointSizeF(referenceSize);
    const QFontMetricsF metrics(probe, &referenceDevice());
    // The advance in device pixels becomes points through the reference device's horizontal DPI; a
    // proportional face uses the mean advance over the sample text.
    const double advancePoints = (fixedPitch ? metrics.horizontalAdvance(QLatin1Char('M'))
                                             : metrics.horizontalAdvance(pitchSample) / pitchSample.size()) *
                                 72.0 / referenceDevice().logicalDpiX();
    // Example: at 10 cpi the wanted advance is 7.2 pt; if the face advances 60 pt at 100 pt, the
    // size is 100 × 7.2 / 60 = 12 pt.
    const double wantedPoints = 72.0 / cpi;
    return referenceSize * wantedPoints / advancePoints;
}

} // namespace

QFont resolveReportFont(const ReportFont& font)
{
    const int cpi = charactersPerInch(font.name);
    const PrinterFontFamily* family = cpi > 0 ? printerFamilyFor(font.name) : nullptr;
    if (family == nullptr) {
        QFont result(font.name);
        result.setPointSizeF(font.pointSize);
        result.setBold(font.bold);
        return result;
    }

    // Boldness is part of the key because a bold face can advance wider and so needs its own size.
    static QHash<QString, double> sizeForPitch;
    const QString key = font.name + (font.bold ? QStringLiteral("/b") : QString());
    QFont result(QString::fromLatin1(family->substitute));
    result.setBold(font.bold);
    if (!sizeForPitch.contains(key))
        sizeForPitch.insert(key, pointSizeForPitch(result, family->fixedPitch, cpi));
    result.setPointSizeF(sizeForPitch.value(key));
    return result;
}

QString describeResolvedFont(const ReportFont& font)
{
    const QFont resolved = resolveReportFont(font);
    return QStringLiteral("%1 %2 pt%3")
        .arg(QFontInfo(resolved).family())
        .arg(resolved.pointSizeF(), 0, 'f', 2)
        .arg(font.bold ? QStringLiteral(" bold") : QString());
}

} // namespace platform::report
