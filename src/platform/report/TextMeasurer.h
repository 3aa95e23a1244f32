#pragma once

#include "platform/report/ReportFont.h"

#include <QString>
#include <memory>

class QPaintDevice;

namespace platform::report {

// Lengths of text as the page layout needs them, in millimetres. The layout depends only on this,
// so it can be worked out (and tested) without drawing anything.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual double widthMm(const ReportFont& font, const QString& text) const = 0;
    // Distance from one line's top to the next one's (no extra spacing).
    virtual double lineHeightMm(const ReportFont& font) const = 0;
};

// Measures with the installed fonts that stand in for the report's fonts, at printer resolution,
// where hinting no longer changes advances.
class FontMetricsMeasurer : public TextMeasurer {
public:
    FontMetricsMeasurer();
    ~FontMetricsMeasurer() override;
    double widthMm(const ReportFont& font, const QString& text) const override;
    double lineHeightMm(const ReportFont& font) const override;

private:
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

const TextMeasurer& defaultMeasurer();

// A 1200 dpi device for font metrics, matching the resolution of printed and PDF output.
const QPaintDevice& referenceDevice();

} // namespace platform::report
