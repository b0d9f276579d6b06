#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// The platform's file error: a file that is missing, unreadable or could not be written. The text
// names the file and the operating system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whole-file reads and writes. Stateless and thread-safe.
class Files {
public:
    // The whole content of `file`, bytes as they are (UTF-8 text stays UTF-8). Throws FileError.
    static std::string ReadAllText(const std::filesystem::path& file);

    // Replaces the content of `file` with `text` so that a reader (or the next run after a crash)
    // sees either the old content or the new one, never a mix: writes a temporary file beside it,
    // flushes it to the disk, renames it over `file` and flushes the folder. Creates missing parent
    // folders. Throws FileError; on failure `file` is left as it was.
    static void WriteAllTextAtomic(const std::filesystem::path& file, std::string_view text);

    // Whether `name` can only name an entry directly inside a folder: not empty, no '/' or '\\',
    // no NUL, and not "." or "..", nor holding "..".
    static bool IsPlainFileName(std::string_view name);
};

}  // namespace platform
