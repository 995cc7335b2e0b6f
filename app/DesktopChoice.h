#pragma once

#include <functional>
#include <string>

// Which desktop the window goes to, decided from the environment before the toolkit starts, so
// that a player who cannot be shown the window is told why in one sentence instead of getting the
// toolkit's advice for developers.
struct DesktopChoice {
    // The toolkit platform to ask for; empty leaves the choice to the toolkit.
    std::string platform;
    // Why the window cannot be shown, where that is known before trying; empty when it may work.
    std::string problem;
    // What to say when the toolkit then finds nothing at the named address.
    std::string unreachable;
};

// `variable` reads the environment (null or empty for unset); `pluginInstalled` tells whether the
// toolkit's platform plugin of that name ("wayland", "xcb") is installed.
DesktopChoice chooseDesktop(const std::function<const char*(const char*)>& variable,
                            const std::function<bool(const char*)>& pluginInstalled);

// Whether the toolkit's platform plugin `name` lies in one of its plugin folders.
bool platformPluginInstalled(const char* name);
