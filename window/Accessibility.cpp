#include "window/Accessibility.h"

#include "window/Announcement.h"
#include "window/ColourButton.h"

#include <QAccessibleWidget>

namespace {

// A button that only shows text: its text is its name, and it offers no press.
class DisplayText : public QAccessibleWidget {
public:
    explicit DisplayText(ColourButton* button)
        : QAccessibleWidget(button, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return static_cast<ColourButton*>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {}; }
};

// Asked with the name of each class from the object's own up to QObject; the window's classes
// are known by the object itself.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* announcement = dynamic_cast<Announcement*>(object)) {
        return new QAccessibleWidget(announcement, QAccessible::Notification);
    }
    if (auto* button = dynamic_cast<ColourButton*>(object);
        button != nullptr && !button->pressable()) {
        return new DisplayText(button);
    }
    return nullptr;
}

} // namespace

void useOwnAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    static_cast<void>(installed);
}
