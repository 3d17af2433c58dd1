/*
 * Reads and writes whole files through POSIX calls, reporting failures through errno turned into
 * an `std::error_code`. A replacing write goes to a temporary sibling, is flushed, renamed over
 * the target and made durable by flushing the folder; that order is what keeps the target whole.
 * Creating a new file skips the temporary and relies on exclusive creation instead. Because the
 * reason travels in errno, cleanup calls must not disturb it before it has been captured.
 */
#include "engine/storage/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Must be called before anything else that may set errno.
std::error_code LastError() { return {errno, std::generic_category()}; }

// Writes everything, resuming after interrupted or partial writes.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so one is supplied for the caller to report.
      if (n == 0) errno = EIO;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// A rename or a new name is only durable once its folder is flushed too.
bool SyncFolder(const std::filesystem::path& file) {
  // A bare file name has no parent part and lives in the working folder.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  // `close` may overwrite the errno of a failed `fsync`.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

// Closes `fd`, keeping the errno of an earlier failure.
bool Close(int fd, bool ok) {
  const int saved = errno;
  const bool closed = ::close(fd) == 0;
  if (!ok) errno = saved;
  // A failing `close` fails the whole operation, since some file systems report write errors only
  // there.
  return ok && closed;
}

}  // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& path) {
  // Hidden, so no file list ever shows it.
  return path.parent_path() / ("." + path.filename().string() + ".tmp");
}

bool AtomicFile::RemoveStaleTemporary(const std::filesystem::path& path) {
  std::error_code ec;
  // False covers both a missing file and one that could not be removed; `ec` keeps the call from
  // throwing.
  return std::filesystem::remove(TemporaryPath(path), ec);
}

bool AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::error_code error;
  return Write(path, bytes, error);
}

bool AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::error_code& error,
                       const StepHook& beforeStep) {
  error.clear();
  // Without a hook each step goes ahead. A stop by the hook returns false with `error` still
  // clear, which tells it from a real failure.
  auto go = [&](Step step) { return !beforeStep || beforeStep(step); };
  std::error_code ignored;  // a folder that cannot be made fails the open below, with its reason
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  const std::filesystem::path temp = TemporaryPath(path);
  if (!go(Step::OpenTemporary)) return false;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = LastError();
    return false;
  }
  // For 5 bytes the parts are 2 and 3 long; for none both are empty and `WriteAll` succeeds at
  // once.
  const std::size_t half = bytes.size() / 2;
  bool ok = true;
  for (auto [step, part] : {std::pair{Step::WriteFirstHalf, bytes.first(half)},
                            std::pair{Step::WriteSecondHalf, bytes.subspan(half)}}) {
    if (!go(step)) {
      ::close(fd);  // as the kernel does for a dying process; nothing reaches the disk by it
      return false;
    }
    if (!(ok = WriteAll(fd, part))) break;
  }
  if (ok && !go(Step::SyncFile)) {
    ::close(fd);
    return false;
  }
  // The contents must be on disk before the rename, or a crash could leave the final name on a
  // file whose data never arrived.
  ok = ok && ::fsync(fd) == 0;
  ok = Close(fd, ok);
  if (ok && !go(Step::Rename)) return false;
  // The temporary is in the same folder, hence normally on the same file system, where `rename`
  // replaces the target in one step.
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    // Taken before `unlink`, which could change errno.
    error = LastError();
    ::unlink(temp.c_str());
    return false;
  }
  if (!go(Step::SyncFolder)) return false;
  if (!SyncFolder(path)) {
    // The new file is in place but not yet known to be durable.
    error = LastError();
    return false;
  }
  return true;
}

bool AtomicFile::WriteNew(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                          std::error_code& error) {
  error.clear();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  // `O_EXCL` makes an existing file fail with `EEXIST`. Returning here, ahead of the cleanup
  // below, keeps that file from being deleted.
  if (fd < 0) {
    error = LastError();
    return false;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = Close(fd, ok) && SyncFolder(path);
  if (!ok) {
    error = LastError();
    ::unlink(path.c_str());
  }
  return ok;
}

std::optional<std::vector<std::uint8_t>> AtomicFile::Read(const std::filesystem::path& path, std::size_t maxSize) {
  std::error_code error;
  return Read(path, maxSize, error);
}

std::optional<std::vector<std::uint8_t>> AtomicFile::Read(const std::filesystem::path& path, std::size_t maxSize,
                                                          std::error_code& error) {
  error.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = LastError();
    return std::nullopt;
  }
  struct stat info {};
  std::vector<std::uint8_t> bytes;
  bool ok = ::fstat(fd, &info) == 0;
  if (ok && !S_ISREG(info.st_mode)) {
    // `fstat` itself succeeded, so the reason has to be set by hand.
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ok = false;
  }
  if (ok && static_cast<std::uintmax_t>(info.st_size) > maxSize) {
    errno = EFBIG;
    ok = false;
  }
  if (ok) {
    // Read to the end rather than trusting the size: the file may grow, and
    // some files report none.
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    // The buffer has one byte more than the reported size, so the end shows without growing it:
    // for 10 bytes the first read fills 10 of 11 and the next returns 0.
    std::size_t filled = 0;
    for (;;) {
      if (filled == bytes.size()) {
        if (bytes.size() > maxSize) {
          errno = EFBIG;
          ok = false;
          break;
        }
        // Doubles up to one byte past the limit, enough to detect a file that is too large: with a
        // limit of 100, 64 grows to 101. The inner `max` covers a limit so large that adding 1
        // wraps to 0.
        bytes.resize(std::min(bytes.size() * 2, std::max(maxSize, maxSize + 1)));
      }
      const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        ok = false;
        break;
      }
      if (n == 0) break;
      filled += static_cast<std::size_t>(n);
    }
    if (ok && filled > maxSize) {
      errno = EFBIG;
      ok = false;
    }
    bytes.resize(filled);
  }
  if (!Close(fd, ok)) {
    error = LastError();
    return std::nullopt;
  }
  return bytes;
}

}  // namespace engine
