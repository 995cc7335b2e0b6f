/*
 * Decides from three environment variables which platform the toolkit should use and prepares the
 * sentences for a failure. chooseDesktop gives QT_QPA_PLATFORM precedence over the two display
 * variables; where just one display is named, oneDesktop also checks that its plugin is there. The
 * result is only text: the caller has to apply platform and look at problem before the toolkit
 * starts, and keep unreachable for a failure during the start.
 */
#include "app/DesktopChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

namespace {

std::string named(const char* variable, const char* value) {
    return std::string(variable) + " (" + value + ")";
}

struct Desktop {
    const char* kind;
    const char* variable;
    const char* value;
    const char* plugin;
    const char* package;
};

// With the plugin missing both texts are set, so problem has to be looked at before unreachable.
void oneDesktop(DesktopChoice& choice, const Desktop& desktop,
                const std::function<bool(const char*)>& pluginInstalled) {
    const std::string which = std::string("the ") + desktop.kind + " desktop named by " +
                              named(desktop.variable, desktop.value);
    if (!pluginInstalled(desktop.plugin)) {
        choice.problem = "sujikko cannot use " + which + ": the toolkit's " + desktop.kind +
                         " plugin is not installed (Debian package " + desktop.package + ").";
    }
    choice.unreachable = "sujikko cannot reach " + which + ": nothing answers at that address.";
}

} // namespace

DesktopChoice chooseDesktop(const std::function<const char*(const char*)>& variable,
                            const std::function<bool(const char*)>& pluginInstalled) {
    // An empty variable counts as unset: DISPLAY="" beside WAYLAND_DISPLAY=wayland-0 takes the
    // Wayland branch.
    const auto value = [&variable](const char* name) -> const char* {
        const char* v = variable(name);
        return v != nullptr && *v != '\0' ? v : nullptr;
    };
    const char* platform = value("QT_QPA_PLATFORM");
    const char* wayland = value("WAYLAND_DISPLAY");
    const char* x11 = value("DISPLAY");
    DesktopChoice choice;
    // platform stays empty here because the toolkit reads QT_QPA_PLATFORM itself.
    if (platform != nullptr) {
        choice.unreachable = "sujikko cannot start on the platform named by " +
                             named("QT_QPA_PLATFORM", platform) +
                             ": its plugin is missing or nothing answers there.";
    } else if (wayland != nullptr && x11 != nullptr) {
        // The toolkit is left to pick between the two, so no single plugin is required and the
        // text names both addresses.
        choice.unreachable = "sujikko cannot reach the desktop named by " + named("DISPLAY", x11) +
                             " and " + named("WAYLAND_DISPLAY", wayland) +
                             ": nothing answers at those addresses.";
    } else if (wayland != nullptr) {
        // The toolkit would try X11 unless the session says it is Wayland, and X11 is not there.
        choice.platform = "wayland";
        oneDesktop(choice, {"Wayland", "WAYLAND_DISPLAY", wayland, "wayland", "qt6-wayland"},
                   pluginInstalled);
    } else if (x11 != nullptr) {
        oneDesktop(choice, {"X11", "DISPLAY", x11, "xcb", "qt6-qpa-plugins"}, pluginInstalled);
    } else {
        choice.problem = "sujikko needs a graphical desktop (X11 or Wayland): start it from a "
                         "desktop session, or set DISPLAY or WAYLAND_DISPLAY.";
    }
    return choice;
}

bool platformPluginInstalled(const char* name) {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    // The toolkit looks in the folders of QT_PLUGIN_PATH as well.
    folders += QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH"))
                   .split(QDir::listSeparator(), Qt::SkipEmptyParts);
    // "xcb" gives /platforms/libqxcb.so, while "wayland" may be present as
    // /platforms/libqwayland-generic.so, so both spellings are tried in each folder.
    const QString file = QStringLiteral("/platforms/libq%1.so").arg(QString::fromLatin1(name));
    const QString generic =
        QStringLiteral("/platforms/libq%1-generic.so").arg(QString::fromLatin1(name));
    for (const QString& folder : folders) {
        // Only the file's existence is tested; a plugin that is there but fails to load still
        // counts as installed.
        if (QFileInfo::exists(folder + file) || QFileInfo::exists(folder + generic)) {
            return true;
        }
    }
    return false;
}
