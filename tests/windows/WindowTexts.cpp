// The texts a user reads in a program's window: waits up to a minute for a visible window whose
// title holds TITLE and which shows a control whose text holds SHOWN, then prints the window's
// title and the text of each control it shows, a line each.
//   window_texts TITLE SHOWN
// Ends with 1 when no such window came.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

std::wstring Wide(const char* text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), size);
  wide.resize(wide.size() - 1);
  return wide;
}

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
  bytes.resize(bytes.size() - 1);
  return bytes;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

struct Search {
  std::wstring title;
  std::wstring shown;
  HWND found = nullptr;
};

BOOL CALLBACK FindShown(HWND control, LPARAM search) {
  auto& wanted = *reinterpret_cast<Search*>(search);
  if (IsWindowVisible(control) != FALSE &&
      TextOf(control).find(wanted.shown) != std::wstring::npos) {
    wanted.found = control;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindWindowShowing(HWND window, LPARAM search) {
  auto& wanted = *reinterpret_cast<Search*>(search);
  if (IsWindowVisible(window) == FALSE || TextOf(window).find(wanted.title) == std::wstring::npos) {
    return TRUE;
  }
  EnumChildWindows(window, FindShown, search);
  if (!wanted.found) return TRUE;
  wanted.found = window;
  return FALSE;
}

BOOL CALLBACK PrintText(HWND control, LPARAM /*unused*/) {
  if (IsWindowVisible(control)) std::printf("%s\n", Utf8(TextOf(control)).c_str());
  return TRUE;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fputs("usage: window_texts TITLE SHOWN\n", stderr);
    return 2;
  }
  Search search{Wide(argv[1]), Wide(argv[2])};
  for (int tries = 0; tries < 600 && !search.found; ++tries) {
    EnumWindows(FindWindowShowing, reinterpret_cast<LPARAM>(&search));
    if (!search.found) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!search.found) return 1;
  std::printf("%s\n", Utf8(TextOf(search.found)).c_str());
  EnumChildWindows(search.found, PrintText, 0);
  return 0;
}
