/*
 * Reads and replaces whole files through POSIX calls, and reports failed reads and writes as
 * FileError. A replacement passes through a temporary file in strict order: write, flush, close,
 * rename, flush the folder. The target name is touched only by the rename, so a failure before it
 * leaves the old content. FileDescriptor closes the handle on early exits, and the fail helper
 * removes the temporary file.
 */
#include "platform/files/Files.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::string Reason(int error) { return std::strerror(error); }

// Closes a descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    // A copy would close the same descriptor twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    int Get() const { return fd; }
    // Closes now and reports the close's own failure (a delayed write error shows up here).
    int Close() {
        int result = ::close(fd);
        // Stops the destructor from closing a number that may by then belong to another file.
        fd = -1;
        return result;
    }

private:
    int fd;
};

void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Without this the rename itself may be lost on a power cut; a failure here loses nothing
    // that a crash of the program could.
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string Files::ReadAllText(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) throw FileError(engine::Format("cannot open {0}: {1}", file.string(), Reason(errno)));
    std::string text;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(engine::Format("cannot read {0}: {1}", file.string(), Reason(errno)));
        }
        if (n == 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return text;
}

void Files::WriteAllTextAtomic(const std::filesystem::path& file, std::string_view text) {
    auto folder = file.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw FileError(engine::Format("cannot create {0}: {1}", folder.string(), ec.message()));

    // Placed in the same folder because rename is atomic only within one file system. For
    // save.json the pattern is .save.json.tmp-XXXXXX, and mkostemp writes the real letters into
    // temp.
    std::string temp = (folder / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.Get() < 0) throw FileError(engine::Format("cannot write {0}: {1}", file.string(), Reason(errno)));

    // The caller passes errno in, so unlink cannot change the error reported.
    auto fail = [&](const char* step, int error) {
        ::unlink(temp.c_str());
        return FileError(engine::Format("cannot {0} {1}: {2}", step, file.string(), Reason(error)));
    };
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd.Get(), data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw fail("write", errno);
        }
        // write may take less than asked: of 100 bytes, 60 taken leave 40 for the next round.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Flushed ahead of the rename, or a power cut could leave the new name on unfinished content.
    if (::fsync(fd.Get()) != 0) throw fail("flush", errno);
    if (fd.Close() != 0) throw fail("write", errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) throw fail("replace", errno);
    SyncFolder(folder);
}

bool Files::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == ".") return false;
    // Refuses a..b as well, not only the parent folder's name.
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

}  // namespace platform
