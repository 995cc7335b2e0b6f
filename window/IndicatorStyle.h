#pragma once

#include <QProxyStyle>

// The application's style with option and check indicators large enough for a child to see.
// The caption moves no further right: what the indicator gains, the gap after it gives up.
class IndicatorStyle : public QProxyStyle {
public:
    static constexpr int IndicatorSize = 16;
    static constexpr int LabelSpacing = 3;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
