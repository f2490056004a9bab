/*
 * Reads and replaces whole files through POSIX descriptors. Reading opens first and then inspects
 * the open descriptor, so the type and size checks concern the very file that is read. Writing
 * runs in a fixed order: check the target, create a temporary file beside it, copy the mode,
 * write, fsync, close, rename. Once the temporary file exists, a failed step skips the later ones
 * except close, and the file is unlinked.
 */
#include "platform/FileBytes.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a file descriptor that is only read from.
class ReadDescriptor {
public:
    // Accepts the -1 of a failed open; the destructor then closes nothing.
    explicit ReadDescriptor(int fd) : m_fd(fd) {}
    ReadDescriptor(const ReadDescriptor&) = delete;
    ReadDescriptor& operator=(const ReadDescriptor&) = delete;
    ~ReadDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Plain data without a destructor: the receiver must close fd and rename or remove path.
struct TemporaryFile {
    int fd;
    std::string path;
};

// A new, empty file beside target, named after it and hidden from file dialogs.
std::optional<TemporaryFile> CreateTemporaryBeside(const std::filesystem::path& target) {
    // Shared by all threads, so that with the process id each call gets its own name: for
    // "data.bin" in process 4711, ".data.bin.4711-0.tmp", then ".data.bin.4711-1.tmp".
    static std::atomic<unsigned> counter{0};
    const std::string name = target.filename().string();
    if (name.empty()) {
        return std::nullopt;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path =
            (target.parent_path() / ("." + name + "." + std::to_string(::getpid()) + "-" +
                                     std::to_string(counter++) + ".tmp"))
                .string();
        // O_EXCL refuses a name that already exists, so a leftover file is not overwritten and the
        // loop moves on to the next number.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return TemporaryFile{fd, path};
        }
        // Only a taken name is worth another try; a missing folder or a denied permission would
        // fail again.
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// write may accept only part of the data, so each round continues at done: if 4 of 10 bytes go
// out, the next call offers 6. A return of zero counts as failure, which keeps the loop from
// spinning.
bool WriteAll(int fd, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(fd, data.data() + done, data.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::size_t maxBytes) {
    // O_NONBLOCK: opening a pipe must not wait for a writer; it is refused below anyway.
    const ReadDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> data;
    // Only saves reallocations; the loop below reads to the end of the file whatever size was
    // measured.
    data.reserve(static_cast<std::size_t>(status.st_size));
    std::uint8_t chunk[65536];
    // data never holds more than maxBytes here, so the subtraction below cannot wrap. With a limit
    // of 100 and 90 bytes held, a chunk of 10 is taken and one of 11 refused.
    for (;;) {
        const ssize_t count = ::read(file.Get(), chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            return data;
        }
        // The file may have grown since it was measured.
        if (static_cast<std::size_t>(count) > maxBytes - data.size()) {
            return std::nullopt;
        }
        data.insert(data.end(), chunk, chunk + count);
    }
}

bool WriteFileSafely(const std::string& path, std::span<const std::uint8_t> data) {
    struct stat existing {};
    const bool replacing = ::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    // A read-only file stays as it is, as it would if it were opened for writing.
    if (replacing && ::access(path.c_str(), W_OK) != 0) {
        return false;
    }
    const auto temporary = CreateTemporaryBeside(path);
    if (!temporary) {
        return false;
    }
    // fchmod ignores the umask, so a replaced file's bits carry over exactly.
    bool done = !replacing || ::fchmod(temporary->fd, existing.st_mode & 07777) == 0;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    done = done && WriteAll(temporary->fd, data) && ::fsync(temporary->fd) == 0;
    // close stands left of && so that it runs after an earlier failure too; the other way round
    // the descriptor would leak.
    done = ::close(temporary->fd) == 0 && done;
    // rename swaps the file in one step, so a reader opening path gets the old content or the new,
    // not a mixture.
    done = done && ::rename(temporary->path.c_str(), path.c_str()) == 0;
    if (!done) {
        ::unlink(temporary->path.c_str());
    }
    return done;
}
