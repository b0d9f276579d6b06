/*
 * Reads the settings, then prints the help, reports the errors or runs the game. Help is tested
 * before errors, so --help works beside a bad setting; errors give exit code 2 without starting
 * anything.
 */
#include "app/src/AppSettings.h"
#include "app/src/Application.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto file = app::DefaultSettingsFile();
    auto result = app::ReadSettings(std::filesystem::exists(file) ? std::optional(file) : std::nullopt, args);
    if (result.settings.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (!result.Ok()) {
        for (const auto& error : result.errors) std::fprintf(stderr, "dominoes: %s\n", error.c_str());
        std::fputs("Try 'dominoes --help'.\n", stderr);
        return 2;
    }
    return app::RunApplication(result.settings);
}
