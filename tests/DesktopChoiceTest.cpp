/*
 * Feeds chooseDesktop a table of made-up environments and plugin sets and compares the three
 * strings it hands back: the platform, the problem that stands in the way of a start, and the
 * sentence for a desktop that does not answer. Two lambdas stand in for the process environment
 * and the installed plugins, so neither the real variables nor the real toolkit affects the table.
 * A second test then asks platformPluginInstalled about the real installation.
 */
#include "app/DesktopChoice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// The desktop the window goes to, and the one sentence a player gets where it cannot: the
// variables that name a desktop, against which of the toolkit's platform plugins are installed.
TEST(DesktopChoice, NamesTheDesktopAndWhyItCannotBeReached) {
    const char* noDesktop = "sujikko needs a graphical desktop (X11 or Wayland): start it from a "
                            "desktop session, or set DISPLAY or WAYLAND_DISPLAY.";
    // A Wayland display named alone gives "wayland" whether or not its plugin is there; a missing
    // plugin shows up in the problem text instead. With both variables set, the unreachable
    // sentence names both addresses. QT_QPA_PLATFORM outranks them: the vnc row also names a
    // Wayland display, yet its sentence speaks of vnc alone.
    const struct {
        std::map<std::string, std::string> environment;
        bool waylandPlugin;
        bool x11Plugin;
        const char* platform;
        const char* problem;
        const char* unreachable;
    } cases[] = {
        {{}, true, true, "", noDesktop, ""},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true, true, "", noDesktop, ""},
        {{{"WAYLAND_DISPLAY", "wayland-0"}},
         false,
         true,
         "wayland",
         "sujikko cannot use the Wayland desktop named by WAYLAND_DISPLAY (wayland-0): the "
         "toolkit's Wayland plugin is not installed (Debian package qt6-wayland).",
         "sujikko cannot reach the Wayland desktop named by WAYLAND_DISPLAY (wayland-0): nothing "
         "answers at that address."},
        {{{"WAYLAND_DISPLAY", "wayland-0"}},
         true,
         false,
         "wayland",
         "",
         "sujikko cannot reach the Wayland desktop named by WAYLAND_DISPLAY (wayland-0): nothing "
         "answers at that address."},
        {{{"DISPLAY", ":1"}},
         true,
         false,
         "",
         "sujikko cannot use the X11 desktop named by DISPLAY (:1): the toolkit's X11 plugin is "
         "not installed (Debian package qt6-qpa-plugins).",
         "sujikko cannot reach the X11 desktop named by DISPLAY (:1): nothing answers at that "
         "address."},
        {{{"DISPLAY", ":1"}},
         false,
         true,
         "",
         "",
         "sujikko cannot reach the X11 desktop named by DISPLAY (:1): nothing answers at that "
         "address."},
        {{{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         false,
         true,
         "",
         "",
         "sujikko cannot reach the desktop named by DISPLAY (:1) and WAYLAND_DISPLAY (wayland-0): "
         "nothing answers at those addresses."},
        {{{"QT_QPA_PLATFORM", "vnc"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         false,
         false,
         "",
         "",
         "sujikko cannot start on the platform named by QT_QPA_PLATFORM (vnc): its plugin is "
         "missing or nothing answers there."},
    };
    for (const auto& c : cases) {
        const DesktopChoice choice = chooseDesktop(
            [&c](const char* name) -> const char* {
                // A variable the row leaves out comes back as nullptr, as from getenv. Otherwise
                // the pointer looks into the row's own map, which outlives the call.
                const auto found = c.environment.find(name);
                return found == c.environment.end() ? nullptr : found->second.c_str();
            },
            [&c](const char* plugin) {
                // Names other than "wayland" and "xcb" count as not installed; xcb is what Qt
                // calls its X11 plugin.
                return std::string(plugin) == "wayland"
                           ? c.waylandPlugin
                           : std::string(plugin) == "xcb" && c.x11Plugin;
            });
        // The table has no name column, so the unreachable sentence is printed to tell which row
        // failed.
        EXPECT_EQ(choice.platform, c.platform) << c.unreachable;
        EXPECT_EQ(choice.problem, c.problem) << c.unreachable;
        EXPECT_EQ(choice.unreachable, c.unreachable);
    }
}

// The offscreen platform the window tests run on is a plugin like any other.
TEST(DesktopChoice, FindsInstalledPlatformPlugins) {
    EXPECT_TRUE(platformPluginInstalled("offscreen"));
    EXPECT_FALSE(platformPluginInstalled("no-such-platform"));
}
