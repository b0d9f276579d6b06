#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The built-in text resources: text files under the assets folder that ships with the program,
// named by their path below it without the extension ("LocalizationCSV" is assets/LocalizationCSV.csv,
// "Texts/Help" is assets/Texts/Help.txt). Read-only; thread-safe.
class Resources {
public:
    // The assets folder in use: the one set last, else "assets" beside the program when it exists,
    // else the source tree's assets folder the build was configured with.
    static std::filesystem::path AssetsPath();
    // Uses `folder` from now on; an empty path goes back to the default.
    static void SetAssetsPath(const std::filesystem::path& folder);

    // The text of the resource `name`, or nothing when there is none (or the name is refused).
    static std::optional<std::string> LoadText(std::string_view name);
    // Every text resource in `folder` and below, by name without folder or extension; the first
    // in path order wins when two share a name. The empty folder name is the assets folder itself.
    static std::map<std::string, std::string> LoadAllText(std::string_view folder);

    // Whether `name` stays inside the assets folder: '/'-separated parts, none empty, "." or
    // holding "..", no backslash and no NUL.
    static bool IsResourceName(std::string_view name);
};

}  // namespace platform
