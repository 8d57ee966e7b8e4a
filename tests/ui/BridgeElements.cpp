#include "BridgeElements.h"

#include <oleauto.h>
#include <uiautomationclient.h>
#include <uiautomationcore.h>
#include <wrl/client.h>

#include <cstring>
#include <utility>

// mingw-w64's import slot of GetProcAddress, through which the bridge looks up UI Automation's
// functions: the only place where the root it hands over can be caught.
extern "C" decltype(&GetProcAddress) __imp_GetProcAddress;

namespace norvane::testing {
namespace {

using Microsoft::WRL::ComPtr;

// The object id with which UI Automation's core asks a window for its root; its header
// (uiautomationcoreapi.h) does not compile as C++, as it names a parameter `new`.
constexpr LPARAM RootObjectId = -25;

using ReturnProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
decltype(&GetProcAddress) systemGetProcAddress = nullptr;
ReturnProvider systemReturnProvider = nullptr;
// Where the root goes while FocusableElementNames asks for it; otherwise the core takes it.
ComPtr<IRawElementProviderSimple>* catching = nullptr;

LRESULT WINAPI ReturnRoot(HWND window, WPARAM wParam, LPARAM lParam,
                          IRawElementProviderSimple* root) {
  if (!catching) return systemReturnProvider(window, wParam, lParam, root);
  *catching = root;
  return 0;
}

FARPROC WINAPI LookUp(HMODULE library, LPCSTR name) {
  const FARPROC found = systemGetProcAddress(library, name);
  // A "name" below 64 KiB is an ordinal.
  if (HIWORD(reinterpret_cast<ULONG_PTR>(name)) == 0 ||
      std::strcmp(name, "UiaReturnRawElementProvider") != 0) {
    return found;
  }
  systemReturnProvider = reinterpret_cast<ReturnProvider>(reinterpret_cast<void*>(found));
  return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&ReturnRoot));
}

bool Focusable(IRawElementProviderSimple& element) {
  VARIANT value;
  VariantInit(&value);
  const bool focusable =
      SUCCEEDED(element.GetPropertyValue(UIA_IsKeyboardFocusablePropertyId, &value)) &&
      value.vt == VT_BOOL && value.boolVal == VARIANT_TRUE;
  VariantClear(&value);
  return focusable;
}

QString Name(IRawElementProviderSimple& element) {
  VARIANT value;
  VariantInit(&value);
  QString name;
  if (SUCCEEDED(element.GetPropertyValue(UIA_NamePropertyId, &value)) && value.vt == VT_BSTR) {
    name = QString::fromWCharArray(value.bstrVal);
  }
  VariantClear(&value);
  return name;
}

void CollectFocusable(IRawElementProviderFragment& parent, QStringList& names) {
  ComPtr<IRawElementProviderFragment> child;
  parent.Navigate(NavigateDirection_FirstChild, child.GetAddressOf());
  while (child) {
    ComPtr<IRawElementProviderSimple> element;
    if (SUCCEEDED(child.As(&element)) && Focusable(*element.Get())) names << Name(*element.Get());
    CollectFocusable(*child.Get(), names);
    ComPtr<IRawElementProviderFragment> next;
    child->Navigate(NavigateDirection_NextSibling, next.GetAddressOf());
    child = next;
  }
}

}  // namespace

void CatchBridgeAnswers() {
  DWORD access = 0;
  VirtualProtect(&__imp_GetProcAddress, sizeof __imp_GetProcAddress, PAGE_READWRITE, &access);
  systemGetProcAddress = std::exchange(__imp_GetProcAddress, &LookUp);
  VirtualProtect(&__imp_GetProcAddress, sizeof __imp_GetProcAddress, access, &access);
}

QStringList FocusableElementNames(HWND window) {
  ComPtr<IRawElementProviderSimple> root;
  catching = &root;
  // Sent on the window's own thread, the message reaches the window at once, and the walk below
  // calls the bridge on the thread the core would call it on.
  SendMessageW(window, WM_GETOBJECT, 0, RootObjectId);
  catching = nullptr;
  QStringList names;
  ComPtr<IRawElementProviderFragment> fragment;
  if (root && SUCCEEDED(root.As(&fragment))) CollectFocusable(*fragment.Get(), names);
  return names;
}

}  // namespace norvane::testing
