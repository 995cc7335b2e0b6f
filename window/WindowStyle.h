#pragma once

#include <QProxyStyle>

// The application's style at the window's scale: option and check indicators large enough for a
// child to see, and room around a control for its focus ring. The caption moves no further right
// than the plain style puts it: what the indicator gains, the gap after it gives up. The window's
// own ring is the one sign of the focus, so the style draws none of its own and leaves the
// indicators as they are.
class WindowStyle : public QProxyStyle {
public:
    static constexpr int IndicatorSize = 16;
    static constexpr int LabelSpacing = 3;
    static constexpr int FocusMargin = 3;

    void setScale(double scale) { scale_ = scale; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    int scaled(int pixels) const;

    double scale_ = 1.0;
};
