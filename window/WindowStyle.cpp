#include "window/WindowStyle.h"

#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

int WindowStyle::scaled(int pixels) const {
    return std::max(1, static_cast<int>(std::lround(pixels * scale_)));
}

int WindowStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    switch (metric) {
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return scaled(IndicatorSize);
    case PM_RadioButtonLabelSpacing:
    case PM_CheckBoxLabelSpacing:
        return scaled(LabelSpacing);
    case PM_FocusFrameHMargin:
    case PM_FocusFrameVMargin:
        return scaled(FocusMargin);
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int WindowStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
    // On a button the ring lies inside the raised edge, so it must lie above the button and not
    // be cut down to the margin around it.
    if (hint == SH_FocusFrame_AboveWidget) {
        return 1;
    }
    if (hint == SH_FocusFrame_Mask) {
        return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void WindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    switch (element) {
    case PE_FrameFocusRect:
        return;
    case PE_IndicatorCheckBox:
    case PE_IndicatorRadioButton: {
        // An indicator looks the same with the focus as without: the ring says where it is.
        QStyleOptionButton plain;
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            plain = *button;
        } else {
            static_cast<QStyleOption&>(plain) = *option;
        }
        plain.state &= ~State_HasFocus;
        QProxyStyle::drawPrimitive(element, &plain, painter, widget);
        return;
    }
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}
