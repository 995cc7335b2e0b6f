#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The sound outputs a test process gives the speaker in place of the machine's: no sound server
// (a socket that does not exist) and, for ALSA, the configuration file `alsaConfig` written in
// place of the system's whole one.
namespace soundoutputs {

// An ALSA configuration with no device at all.
constexpr const char* noDevice = "# no devices\n";
// An ALSA configuration whose default device discards what it is given, in real time or not.
constexpr const char* nullDevice = "pcm.!default { type null }\n";

inline void use(const std::filesystem::path& alsaConfig, const char* config,
                bool overwrite = true) {
    if (!overwrite && std::getenv("ALSA_CONFIG_PATH") != nullptr) {
        return;
    }
    std::ofstream(alsaConfig) << config;
    setenv("PULSE_SERVER", ("unix:" + alsaConfig.string() + ".no-server").c_str(), 1);
    setenv("ALSA_CONFIG_PATH", alsaConfig.c_str(), 1);
}

} // namespace soundoutputs
