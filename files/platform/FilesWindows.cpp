/*
 * Does the Windows half of the file work: replacing a file whole, creating one without
 * overwriting, renaming, reading a bounded part, appending, and converting text between UTF-8,
 * UTF-16 and the system code page. A replacement goes through a temporary file beside the target
 * that is written, flushed, closed and then moved over it, so a failure before the move leaves the
 * target as it was. Reading reports what it finds, failures included, in a SmallFile, while the
 * writing functions throw std::system_error with the Windows code. That code lives in per-thread
 * state which the next system call may overwrite, so it is fetched before any cleanup.
 */
#include <windows.h>

#include <cwchar>
#include <iterator>
#include <random>
#include <string>

#include "AppendedFile.h"
#include "Files.h"
#include "PlatformFiles.h"

namespace norvane {
namespace {

// The system category marks the number as a Windows code, which is what SystemReason tests before
// it asks Windows for the text.
[[noreturn]] void ThrowError(DWORD error, const std::filesystem::path& path) {
  throw std::system_error(static_cast<int>(error), std::system_category(), PathText(path));
}

// Call it directly after the failed call, with no other system call between, or the code may
// belong to something else.
[[noreturn]] void ThrowLastError(const std::filesystem::path& path) {
  ThrowError(GetLastError(), path);
}

std::string Utf8FromWide(std::wstring_view text) {
  // WideCharToMultiByte treats a length of 0 as an error, so empty text must not reach it. The
  // first call below only measures and the second fills; as the length is passed, no terminating
  // zero is counted.
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

void WriteAndFlush(HANDLE handle, std::string_view bytes, const std::filesystem::path& target) {
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit count, so larger text goes out in pieces of at most 1 GiB: 2.5 GiB
    // takes writes of 1, 1 and 0.5. The loop advances by what was really written, so a short write
    // is carried on. Empty text skips the loop and is only flushed.
    const DWORD chunk = bytes.size() > (1U << 30) ? (1U << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) ThrowLastError(target);
    bytes.remove_prefix(written);
  }
  if (!FlushFileBuffers(handle)) ThrowLastError(target);
}

SmallFile Unreadable(DWORD error) {
  return {.Found = FoundFile::Unreadable,
          .Error = std::error_code(static_cast<int>(error), std::system_category())};
}

// With `tail`, the last `limit` bytes of a longer file rather than none.
SmallFile ReadOpened(HANDLE handle, size_t limit, bool tail) {
  FILE_ATTRIBUTE_TAG_INFO opened{};
  if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &opened, sizeof opened)) {
    return Unreadable(GetLastError());
  }
  // A link or a junction names another file; other reparse points, as a file kept in the cloud,
  // are the file itself.
  if ((opened.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
      IsReparseTagNameSurrogate(opened.ReparseTag)) {
    return {.Found = FoundFile::Link};
  }
  // Asked after the link test, because a junction carries the folder attribute too and would
  // otherwise be reported as a folder.
  if (opened.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {.Found = FoundFile::Folder};
  // Settled before the size is asked for or a byte is read, as reading a pipe or a device could
  // wait without end.
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
      break;
    case FILE_TYPE_PIPE:
      return {.Found = FoundFile::Pipe};
    default:
      return {.Found = FoundFile::Device};
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle, &size)) return Unreadable(GetLastError());
  // Skips straight to the tail: with 10 bytes and a limit of 4, reading starts at offset 6.
  if (tail && static_cast<size_t>(size.QuadPart) > limit) {
    LARGE_INTEGER from{};
    from.QuadPart = size.QuadPart - static_cast<LONGLONG>(limit);
    if (!SetFilePointerEx(handle, from, nullptr, FILE_BEGIN)) return Unreadable(GetLastError());
  }
  DWORD failure = 0;
  std::optional<std::string> bytes =
      ReadAtMost(limit, static_cast<size_t>(size.QuadPart),
                 [&](char* into, size_t room) -> std::optional<size_t> {
                   DWORD read = 0;
                   // Cutting the request to what a DWORD holds loses nothing, since ReadAtMost
                   // asks again until it has enough. At the end of the file ReadFile succeeds with
                   // 0 bytes, which ends that loop.
                   const auto most = static_cast<DWORD>(std::min<size_t>(room, MAXDWORD));
                   if (ReadFile(handle, into, most, &read, nullptr)) return read;
                   // Kept here because the last error may have changed by the time ReadAtMost has
                   // returned.
                   failure = GetLastError();
                   return std::nullopt;
                 });
  if (!bytes) return Unreadable(failure);
  SmallFile file{.Found = FoundFile::Regular, .Bytes = std::move(*bytes)};
  const size_t got = file.Bytes.size();
  // ReadAtMost takes up to one byte more than the limit, and that byte shows the file is longer.
  // With a limit of 4, a 10-byte file yields 5 bytes without `tail` and is TooLarge; with `tail`
  // it yields the 4 from offset 6, or 5 if it has grown, and the first is dropped.
  if (got <= limit) return file;
  // A file that grew while it was read.
  if (!tail) return {.Found = FoundFile::TooLarge};
  file.Bytes.erase(0, got - limit);
  return file;
}

// Two codes for one condition: CreateFileW with CREATE_NEW reports the first, MoveFileExW the
// second.
bool NameTaken(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

// Closes and removes the temporary file unless the move took it over.
class TemporaryFile {
 public:
  // Made new, never opened: a name some other file has already is drawn again. In the target's
  // own folder, so the move below stays inside one volume.
  explicit TemporaryFile(const std::filesystem::path& target) {
    static constexpr wchar_t Letters[] =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    // Both bounds are included. The array holds 62 characters and a terminating zero, so its size
    // is 63 and the last index drawn is 61, the digit 9.
    std::uniform_int_distribution<size_t> pick(0, std::size(Letters) - 2);
    const std::wstring prefix = TemporaryPrefixOf(target).wstring();
    for (int tries = 1;; ++tries) {
      std::wstring name = prefix;
      for (int letter = 0; letter < TemporaryLetters; ++letter) name += Letters[pick(random)];
      handle_ = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE) {
        name_ = std::move(name);
        return;
      }
      const DWORD error = GetLastError();
      // Only a taken name is worth another draw; any other error would come back each time. The
      // hundredth failure is thrown whatever it is, so the loop ends.
      if (error != ERROR_FILE_EXISTS || tries == 100) ThrowError(error, target);
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    // Runs after the close, since the file was opened with no sharing and could not be deleted
    // while the handle is open.
    if (!committed_) DeleteFileW(name_.c_str());
  }

  void Write(std::string_view bytes, const std::filesystem::path& target) {
    WriteAndFlush(handle_, bytes, target);
  }

  void CloseAndMoveTo(const std::filesystem::path& target) {
    const HANDLE handle = handle_;
    // Cleared before the close, so that the destructor does not close the same handle again if
    // this throws.
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) ThrowLastError(target);
    if (!MoveFileExW(name_.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      ThrowLastError(target);
    }
    // Reached only when the move succeeded; until then an exception leaves the destructor to
    // delete the temporary file.
    committed_ = true;
  }

 private:
  std::wstring name_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool committed_ = false;
};

}  // namespace

void ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes,
                      const std::filesystem::path& shown) {
  // A target that does not exist yet gives INVALID_FILE_ATTRIBUTES and is simply created by the
  // move.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // A move would replace a read-only file; a plain write would be refused.
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
      ThrowError(ERROR_ACCESS_DENIED, shown);
    }
  }
  TemporaryFile temporary(path);
  temporary.Write(bytes, shown);
  temporary.CloseAndMoveTo(path);
}

std::string SystemReason(const std::error_code& error) {
  if (error.category() != std::system_category()) return error.message();
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in `buffer`, hence
  // the cast, and LocalFree must release it. IGNORE_INSERTS leaves placeholders such as %1 as they
  // stand, as there are no arguments to fill them.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error.value()), 0, reinterpret_cast<wchar_t*>(&buffer), 0,
      nullptr);
  std::wstring text(buffer, length);
  LocalFree(buffer);
  // The system ends its sentences with a full stop and a line end; the message adds its own.
  while (!text.empty() && (text.back() <= L' ' || text.back() == L'.')) text.pop_back();
  // Also the way out for a code the system has no text for: if 99999 is such a code, the result is
  // "Error 99999".
  if (text.empty()) return "Error " + std::to_string(error.value());
  return Utf8FromWide(text);
}

std::string SystemCodePageToUtf8(std::string_view text) {
  if (text.empty()) return {};
  // Windows converts only to or from UTF-16, so the text takes that way round; the first call
  // measures, the second fills.
  const int size =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return Utf8FromWide(wide);
}

std::optional<std::string> Utf8ToSystemCodePage(std::string_view text) {
  // A UTF-8 code page needs no conversion, and WideCharToMultiByte would refuse both the flag and
  // the `lost` pointer for it.
  if (text.empty() || GetACP() == CP_UTF8) return std::string(text);
  const int length = static_cast<int>(text.size());
  const int wideSize =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  // MB_ERR_INVALID_CHARS makes malformed UTF-8 fail here instead of being replaced silently.
  if (wideSize == 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(wideSize), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), wideSize);
  // No best fit: a letter the code page lacks must not turn into a look-alike.
  BOOL lost = FALSE;
  const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize, nullptr,
                                       0, nullptr, &lost);
  // One missing letter refuses the whole text: code page 1252 has no U+0142, so a name containing
  // it gives nullopt, not a name with a substitute in it.
  if (size == 0 || lost) return std::nullopt;
  std::string narrow(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize, narrow.data(), size,
                      nullptr, &lost);
  return narrow;
}

const std::string_view NativeLineEnd = "\r\n";

// False means the name was taken and that file is untouched; other failures throw. A file this
// call made but could not finish is removed again.
bool CreateNewFile(const std::filesystem::path& path, std::string_view bytes) {
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (NameTaken(error)) return false;
    ThrowError(error, path);
  }
  try {
    WriteAndFlush(handle, bytes, path);
  } catch (const std::system_error&) {
    // The close comes first, because a file opened with no sharing cannot be deleted while its
    // handle is open.
    CloseHandle(handle);
    DeleteFileW(path.c_str());
    throw;
  }
  if (!CloseHandle(handle)) {
    const DWORD error = GetLastError();
    DeleteFileW(path.c_str());
    ThrowError(error, path);
  }
  return true;
}

// False means `to` was taken and nothing moved; other failures throw, naming `from`. As
// MOVEFILE_COPY_ALLOWED is not given, a file is not copied to another volume: that move fails.
bool RenameToFreeName(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Without MOVEFILE_REPLACE_EXISTING the move fails on a name that is taken.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
  const DWORD error = GetLastError();
  if (NameTaken(error)) return false;
  ThrowError(error, from);
}

// Takes the wide path, so names outside the system code page open too, and binary mode leaves CR
// LF pairs as they are. Gives null on failure; the caller closes the stream.
std::FILE* OpenForReading(const std::filesystem::path& path) {
  return _wfopen(path.c_str(), L"rb");
}

// The link itself rather than what it names, and a folder as well as a file, so as to say what
// stands there; shared with every other opener, so as to keep no writer or rename waiting.
SmallFile ReadRegular(const std::filesystem::path& path, size_t limit, bool tail) {
  const HANDLE handle = CreateFileW(
      path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A missing parent folder counts as a missing file; any other failure keeps its code for the
    // caller.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return {.Found = FoundFile::Missing};
    return Unreadable(error);
  }
  SmallFile file = ReadOpened(handle, limit, tail);
  CloseHandle(handle);
  return file;
}

// FILE_APPEND_DATA alone puts every write at the end, however the file changed since.
void AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
  const HANDLE handle =
      CreateFileW(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastError(path);
  try {
    FILE_ATTRIBUTE_TAG_INFO opened{};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &opened, sizeof opened)) {
      ThrowLastError(path);
    }
    // The link itself was opened, not its target, so it can be refused here before a byte is
    // written.
    if (((opened.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         IsReparseTagNameSurrogate(opened.ReparseTag)) ||
        GetFileType(handle) != FILE_TYPE_DISK) {
      ThrowError(ERROR_INVALID_FUNCTION, path);
    }
    WriteAndFlush(handle, bytes, path);
  } catch (const std::system_error&) {
    // Closed but not deleted, unlike in CreateNewFile: the file may hold text from earlier
    // appends.
    CloseHandle(handle);
    throw;
  }
  if (!CloseHandle(handle)) ThrowLastError(path);
}

const std::string_view NativeTextMark = "\xEF\xBB\xBF";

}  // namespace norvane
